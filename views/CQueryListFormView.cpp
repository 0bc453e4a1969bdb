/*
 * Keeps a sorted tree of the document's searches in step with the document, both ways. A change of
 * the tree's current item runs OnCurrentChanged, which sets the active search and notifies the
 * views; document hints arrive in OnUpdate, which edits the model and then selects a row, and so
 * can end in that same path. A selection model that consults isCrawling holds the current item in
 * place during a crawl, so code here cannot assume that a selection request took effect. The view
 * observes the document from constructor to destructor.
 */
#include "views/CQueryListFormView.h"

#include "platform/CommandIds.h"
#include "platform/ui/CommandActions.h"
#include "store/CBrenvaleDoc.h"
#include "store/DocumentEdits.h"
#include "views/SearchTreeModel.h"
#include "views/ViewCommands.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

namespace
{

// Refuses every change of the selection while a crawl runs, from the mouse, the keys or code.
class CrawlLockedSelection : public QItemSelectionModel
{
public:
    CrawlLockedSelection(QAbstractItemModel* model, std::function<bool()> locked)
        : QItemSelectionModel(model, model), m_locked(std::move(locked))
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (!Locked(index))
            QItemSelectionModel::setCurrentIndex(index, command);
    }
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (!Locked(index))
            QItemSelectionModel::select(index, command);
    }
    // A range is refused outright during a crawl once there is a current item, since it has no
    // single index to compare with the current one.
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (!m_locked || !m_locked() || !currentIndex().isValid())
            QItemSelectionModel::select(selection, command);
    }

private:
    // Selecting the current item again is allowed, and so is a first selection while nothing is
    // current, which lets an emptied and refilled tree regain its selection during a crawl.
    // Without a predicate nothing is locked.
    bool Locked(const QModelIndex& index) const
    {
        return m_locked && currentIndex().isValid() && index != currentIndex() && m_locked();
    }

    std::function<bool()> m_locked;
};

} // namespace

CQueryListFormView::CQueryListFormView(ViewContext context, QWidget* parent)
    : QWidget(parent), m_context(context), m_caption(new QLabel(QStringLiteral("My Searches"), this)),
      m_tree(new QTreeView(this)), m_model(new SearchTreeModel(this))
{
    setObjectName(QStringLiteral("searchTree"));
    m_caption->setObjectName(QStringLiteral("searchTreeCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Button);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Raised);

    m_tree->setObjectName(QStringLiteral("searchTreeControl"));
    m_tree->setModel(m_model);
    // Must follow setModel, which installs a selection model of its own, and come before the
    // connect below, which is made to the selection model in use at that moment.
    m_tree->setSelectionModel(new CrawlLockedSelection(m_model, m_context.isCrawling));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked);
    // Leaves the event to the parent widget, so contextMenuEvent below gets it.
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(m_tree);

    m_model->SetRenameHandler([this](CQueryItem* search, const std::string& name) { OnRenamed(search, name); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CQueryListFormView::OnCurrentChanged);
    m_context.document.AddObserver(this);
}

CQueryListFormView::~CQueryListFormView()
{
    m_context.document.RemoveObserver(this);
}

void CQueryListFormView::resizeEvent(QResizeEvent*)
{
    m_caption->setGeometry(0, 0, width(), 17);
    // The caption takes 17 pixels and a gap of one, so a view 300 high leaves 282 for the tree; a
    // view under 18 high gives 0, not a negative height.
    m_tree->setGeometry(0, 18, width(), qMax(0, height() - 18));
}

CQueryItem* CQueryListFormView::SelectedSearch() const
{
    const QModelIndex current = m_tree->selectionModel()->currentIndex();
    // The current item can be unselected, and then counts as no selection.
    if (!current.isValid() || !m_tree->selectionModel()->isSelected(current))
        return nullptr;
    return m_model->SearchAt(current.row());
}

// Places one search and keeps rowToSelect, which starts at -1 for none, on the same search as rows
// move: with rowToSelect 2, an insert at row 1 makes it 3. The active search sets it to its own
// row.
void CQueryListFormView::Insert(CQueryItem* search, int& rowToSelect)
{
    const int row = m_model->InsertSorted(search);
    if (rowToSelect >= row)
        ++rowToSelect;
    if (search == m_context.document.GetActiveSearch())
        rowToSelect = row;
}

void CQueryListFormView::OnUpdate(DocumentObserver*, int hint, CUpdateHint* hintObject)
{
    CBrenvaleDoc& doc = m_context.document;
    SearchList& searches = doc.GetSearchList();
    int rowToSelect = -1;
    switch (hint) {
    case Hint::ResultsCleared:
    case Hint::ActiveSearchChanged:
        // Rebuilt from nothing; Insert finds the active search's row again on the way.
        Release();
        for (auto& search : searches)
            Insert(search.get(), rowToSelect);
        break;
    case Hint::SearchAdded:
        if (!hintObject)
            return;
        // The hint gives the first new search; that one and all after it in the list are inserted.
        for (auto at = hintObject->Search(); at != searches.end(); ++at)
            Insert(at->get(), rowToSelect);
        break;
    case Hint::SearchChanged: {
        if (!hintObject)
            return;
        rowToSelect = m_model->RowOf(hintObject->Search()->get());
        m_model->SearchChanged(rowToSelect);
        break;
    }
    default:
        return;
    }
    // With no row found, the document is left without an active search and the views are told.
    if (rowToSelect >= 0) {
        SelectRow(rowToSelect);
    } else {
        doc.SetActiveSearch(nullptr);
        doc.UpdateAllViews(this, Hint::ActiveSearchChanged);
    }
}

void CQueryListFormView::Release()
{
    // While the flag is set, OnCurrentChanged ignores any moves that emptying the model causes, so
    // they do not change the active search.
    m_rebuilding = true;
    m_model->Clear();
    m_rebuilding = false;
}

void CQueryListFormView::SelectRow(int row)
{
    // Goes through the locked selection, so during a crawl this may leave the current item where
    // it was.
    m_tree->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(m_model->index(row));
}

void CQueryListFormView::OnCurrentChanged()
{
    if (m_rebuilding)
        return;
    const QModelIndex current = m_tree->selectionModel()->currentIndex();
    CQueryItem* search = current.isValid() ? m_model->SearchAt(current.row()) : nullptr;
    // Losing the current item leaves the active search as it is.
    if (!search)
        return;
    m_context.document.SetActiveSearch(search);
    m_context.document.UpdateAllViews(this, Hint::ActiveSearchChanged);
}

void CQueryListFormView::OnRenamed(CQueryItem* search, const std::string& name)
{
    // An empty name is refused there: the old name stays, as the properties sheet requires a name too.
    if (search)
        DocumentEdits(m_context.document).RenameSearch(*search, name, this);
}

void CQueryListFormView::DeleteSelectedSearch()
{
    CBrenvaleDoc& doc = m_context.document;
    if (!doc.ConfirmDeleteSearch())
        return;
    CQueryItem* search = SelectedSearch();
    const SearchPosition position = doc.FindSearch(search);
    if (!search || position == doc.GetSearchList().end())
        return;
    // Looked up before DeleteSearch, since afterwards the pointer may no longer be valid for
    // RowOf.
    const int row = m_model->RowOf(search);
    doc.DeleteSearch(position, this);
    // Removing the selected row moves the selection to a neighbour, which becomes active.
    m_model->RemoveRow(row);
}

bool CQueryListFormView::HasCommand(int id) const
{
    return id == Command::DeleteSelected || id == Command::DeleteSearch || id == Command::RenameSearch;
}

void CQueryListFormView::OnCommand(int id)
{
    switch (id) {
    case Command::DeleteSelected:
    case Command::DeleteSearch:
        DeleteSelectedSearch();
        break;
    case Command::RenameSearch:
        if (SelectedSearch())
            m_tree->edit(m_tree->selectionModel()->currentIndex());
        break;
    default:
        break;
    }
}

// True means the state was settled here, false leaves it to the frame. Only the two delete
// commands with nothing selected are settled here.
bool CQueryListFormView::OnUpdateCommand(CommandState& state)
{
    if (state.id != Command::DeleteSelected && state.id != Command::DeleteSearch)
        return false;
    if (SelectedSearch())
        return false; // the frame's rule decides
    state.enabled = false;
    return true;
}

void CQueryListFormView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on a search selects it, as a left click does, so the menu acts on the search
    // it was opened on. While a crawl runs the selection cannot move: a menu opened on another
    // search would act on the crawling one, so none opens.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex clicked = m_tree->indexAt(m_tree->viewport()->mapFromGlobal(event->globalPos()));
        if (clicked.isValid() && clicked != m_tree->selectionModel()->currentIndex())
            SelectRow(clicked.row());
        // A current item that still differs shows that SelectRow was refused by the lock.
        if (clicked.isValid() && clicked != m_tree->selectionModel()->currentIndex())
            return;
    }
    const QPoint at = ViewCommands::TreeMenuPoint(event, m_tree);
    ViewCommands::ShowMenu(this, m_context.actions,
                           {Command::Start, Command::Pause, Command::Stop, 0, Command::Clear, Command::DeleteSearch, 0,
                            Command::SearchProperties},
                           at, QStringLiteral("searchContextMenu"));
}
