#pragma once

#include "platform/CommandTarget.h"
#include "store/DocumentObserver.h"
#include "views/ViewContext.h"

#include <QWidget>

class QTreeView;
class URLTreeModel;
class VerticalCaption;
struct CURLItem;

// The URL tree: every record of the active search under the page it was found on, with a picture
// for its download state. It follows a running crawl: the record being loaded reads "Loading
// <URL>...", is bold and is selected. Deleting an item removes its record and everything found
// from it for good. The display filter does not apply here.
class CURLListFormView : public QWidget, public DocumentObserver, public CommandTarget
{
    Q_OBJECT

public:
    CURLListFormView(ViewContext context, QWidget* parent = nullptr);
    ~CURLListFormView() override;

    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override;

    // Drops every pointer into the document, which is about to be emptied.
    void Release();

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
    bool OnUpdateCommand(CommandState& state) override;

    QTreeView* Tree() const { return m_tree; }
    URLTreeModel* Model() const { return m_model; }
    CURLItem* SelectedRecord() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Rebuild();
    void DeleteSelectedSubtree();

    ViewContext m_context;
    VerticalCaption* m_caption;
    QTreeView* m_tree;
    URLTreeModel* m_model;
    bool m_following = false;    // the crawl is moving the selection
    bool m_userSelected = false; // the user chose an item since the crawl started
};
