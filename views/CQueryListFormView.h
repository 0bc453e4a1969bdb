#pragma once

#include "platform/CommandTarget.h"
#include "store/DocumentObserver.h"
#include "views/ViewContext.h"

#include <QWidget>

class QLabel;
class QTreeView;
class SearchTreeModel;
struct CQueryItem;

// "My Searches": every search of the document by name. Selecting one makes it the active search,
// which the URL views then show; while a crawl runs the selection cannot move. Searches are
// renamed in place and deleted with all their results here.
class CQueryListFormView : public QWidget, public DocumentObserver, public CommandTarget
{
    Q_OBJECT

public:
    CQueryListFormView(ViewContext context, QWidget* parent = nullptr);
    ~CQueryListFormView() override;

    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override;

    // Drops every pointer into the document, which is about to be emptied.
    void Release();

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
    bool OnUpdateCommand(CommandState& state) override;

    QTreeView* Tree() const { return m_tree; }
    SearchTreeModel* Model() const { return m_model; }
    CQueryItem* SelectedSearch() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Insert(CQueryItem* search, int& rowToSelect);
    void SelectRow(int row);
    void OnCurrentChanged();
    void OnRenamed(CQueryItem* search, const std::string& name);
    void DeleteSelectedSearch();

    ViewContext m_context;
    QLabel* m_caption;
    QTreeView* m_tree;
    SearchTreeModel* m_model;
    bool m_rebuilding = false;
};
