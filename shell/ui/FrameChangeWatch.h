#pragma once

#include "shell/ui/FrameContext.h"
#include "store/DocumentObserver.h"

#include <QObject>

class IdleUpdater;
class QAbstractItemView;

// Tells the frame's idle refresh of every change that may alter a command's state, a status pane
// or the caption without user input: the document's hints, commands run from code, the focus, the
// views' selections and rows, the toolbar's visibility and the status bar's prompts. (The updater
// itself counts user input, and the frame tells it of the crawl's messages and timers.)
class FrameChangeWatch : public QObject, public DocumentObserver
{
    Q_OBJECT

public:
    // Made once the panes exist; a child of the window.
    FrameChangeWatch(const FrameContext& context, IdleUpdater& idle);
    ~FrameChangeWatch() override;

    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override;

private:
    void WatchView(QAbstractItemView* view);

    CBrenvaleDoc& m_document;
    IdleUpdater& m_idle;
};
