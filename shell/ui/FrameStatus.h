#pragma once

#include "shell/ui/FrameContext.h"

#include <QIcon>
#include <QMetaObject>

class QLabel;

// What the status bar shows: the state message in place of "Ready" (after a crawl, what came of it
// until the next command), the animation while a crawl runs with the crawl's progress beside it,
// and the four counters of the active search.
class FrameStatus
{
public:
    explicit FrameStatus(FrameContext context);
    ~FrameStatus();
    FrameStatus(const FrameStatus&) = delete;
    FrameStatus& operator=(const FrameStatus&) = delete;

    // Pane 0 when no other message covers it: the crawl's state message, or the last crawl's
    // outcome while its search is active.
    QString IdleMessage() const;

    // The idle refresh of the status panes.
    void Refresh();

    // Frame 0 at the start of a crawl, then the next frame on each tick; Stop removes the icon.
    void StartAnimation();
    void NextAnimationFrame();
    void StopAnimation();
    int AnimationFrame() const { return m_frameIndex; }

private:
    FrameContext m_context;
    QIcon m_frames[4];
    int m_frameIndex = 0;
    QLabel* m_progress = nullptr; // waiting, done, failed and pages per second during a crawl
    QMetaObject::Connection m_dismissOutcome;
};
