/*
 * Shows the active search's records as a tree and, during a crawl, moves the selection to the
 * record being loaded. Document hints arrive in OnUpdate, which rebuilds the model, adds records
 * or refreshes one. Two flags decide who owns the selection: m_following marks the moves OnUpdate
 * makes, and any other move sets m_userSelected, which stops the following until the Start command
 * runs. The selected record is the target of the link and delete commands.
 */
#include "views/CURLListFormView.h"

#include "platform/CommandIds.h"
#include "platform/Prompter.h"
#include "platform/ui/CommandActions.h"
#include "store/CBrenvaleDoc.h"
#include "store/DocumentEdits.h"
#include "views/URLTreeModel.h"
#include "views/ViewCommands.h"
#include "widgets/CProgressBar.h"
#include "widgets/VerticalCaption.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QTreeView>

CURLListFormView::CURLListFormView(ViewContext context, QWidget* parent)
    : QWidget(parent), m_context(context), m_caption(new VerticalCaption(QStringLiteral("URL Tree"), this)),
      m_tree(new QTreeView(this)), m_model(new URLTreeModel(this))
{
    setObjectName(QStringLiteral("urlTree"));
    m_tree->setObjectName(QStringLiteral("urlTreeControl"));
    m_model->SetHttpsAllowed(m_context.httpsAllowed);
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hands the event on to the parent widget, so contextMenuEvent below builds the menu.
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(m_tree);
    // The crawl moves the selection to the record being loaded until the user picks an item
    // himself; the next Start gives it back to the crawl.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // setCurrentIndex emits this signal before it returns, so the flag that OnUpdate sets
        // around that call is enough to tell its moves apart.
        if (!m_following)
            m_userSelected = true;
    });
    connect(&m_context.actions, &CommandActions::executed, this, [this](int id) {
        if (id == Command::Start)
            m_userSelected = false;
    });
    m_context.document.AddObserver(this);
}

CURLListFormView::~CURLListFormView()
{
    m_context.document.RemoveObserver(this);
}

void CURLListFormView::resizeEvent(QResizeEvent*)
{
    m_caption->setGeometry(0, 0, 20, height());
    // The caption is 20 pixels wide with a gap of one: a view 200 wide gives the tree 179, and one
    // under 21 gives it 0.
    m_tree->setGeometry(21, 0, qMax(0, width() - 21), height());
}

CURLItem* CURLListFormView::SelectedRecord() const
{
    const QModelIndex current = m_tree->selectionModel()->currentIndex();
    if (!current.isValid() || !m_tree->selectionModel()->isSelected(current))
        return nullptr;
    return m_model->RecordAt(current);
}

void CURLListFormView::Release()
{
    m_model->Rebuild(nullptr);
}

void CURLListFormView::Rebuild()
{
    CQueryItem* search = m_context.document.GetActiveSearch();
    // A search without records is treated like no search, so neither the progress bar nor the
    // expanding of the first row runs for it.
    if (!search || search->URLItems.empty()) {
        m_model->Rebuild(nullptr);
        return;
    }
    CProgressBar progress(m_context.statusBar);
    // The bar counts in int, so a larger number of records is capped at INT_MAX instead of turning
    // into a wrong value.
    progress.CreateInStatusBar(QStringLiteral("Reading log:"), 70, int(qMin<size_t>(search->URLItems.size(), INT_MAX)),
                               false);
    // Override cursors stack in Qt, so this one needs the matching restore at the end.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->Rebuild(search, [&progress] { progress.ShowAndStep(); });
    m_tree->expand(m_model->index(0, 0));
    QGuiApplication::restoreOverrideCursor();
}

void CURLListFormView::OnUpdate(DocumentObserver*, int hint, CUpdateHint* hintObject)
{
    CQueryItem* search = m_context.document.GetActiveSearch();
    switch (hint) {
    case Hint::ActiveSearchChanged:
        Rebuild();
        break;
    case Hint::ItemsAppended:
        // The hint gives the first new record; the range runs from there to the end of the list.
        if (search && hintObject)
            m_model->Insert(hintObject->Item(), search->URLItems.end());
        break;
    case Hint::ItemChanged: {
        if (!search || !hintObject)
            return;
        const CURLItem* record = hintObject->Item()->get();
        m_model->RecordChanged(record);
        // The record is refreshed in any case; the selection follows just when the record is
        // loading and the user has not picked an item.
        if (record->State == URL_STATE_LOADING && !m_userSelected) {
            const QModelIndex index = m_model->IndexOf(record);
            if (index.isValid()) {
                m_following = true;
                m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                m_following = false;
                m_tree->scrollTo(index);
            }
        }
        break;
    }
    default:
        break;
    }
}

void CURLListFormView::DeleteSelectedSubtree()
{
    CBrenvaleDoc& doc = m_context.document;
    if (m_context.prompter.Ask("Are you sure you want to delete selected URL and all extracted URLs from it?",
                               "Brenvale", PromptButtons::YesNoCancel, PromptIcon::Question) != PromptAnswer::Yes)
        return;
    CQueryItem* search = doc.GetActiveSearch();
    const QModelIndex current = m_tree->selectionModel()->currentIndex();
    // The pointer is taken before the items go, as the index cannot name this record once
    // RemoveSubtree has run.
    const CURLItem* top = m_model->RecordAt(current);
    if (!search || !top)
        return;
    // The items go before their records, so the tree never shows a record that is gone.
    m_model->RemoveSubtree(current);
    DocumentEdits(doc).DeleteSubtree(*search, *top, this);
}

bool CURLListFormView::HasCommand(int id) const
{
    return ViewCommands::IsURLCommand(id) || id == Command::Copy;
}

// Copy is run as CopyLink, so both put the same thing in the user's hands. Commands other than the
// deletes go to RunLinkCommand, with a null record when nothing is selected.
void CURLListFormView::OnCommand(int id)
{
    if (id == Command::DeleteURL || id == Command::DeleteSelected)
        DeleteSelectedSubtree();
    else if (id == Command::Copy)
        ViewCommands::RunLinkCommand(Command::CopyLink, SelectedRecord(), m_context.prompter);
    else
        ViewCommands::RunLinkCommand(id, SelectedRecord(), m_context.prompter);
}

// True means the state was settled here; false leaves it to the frame. Open and copy depend just
// on a selected record, while a delete is settled here only when no record is selected.
bool CURLListFormView::OnUpdateCommand(CommandState& state)
{
    switch (state.id) {
    case Command::OpenURL:
    case Command::CopyLink:
    case Command::Copy:
        state.enabled = SelectedRecord() != nullptr;
        return true;
    case Command::DeleteURL:
    case Command::DeleteSelected:
        if (SelectedRecord())
            return false; // the frame's rule decides
        state.enabled = false;
        return true;
    default:
        return false;
    }
}

void CURLListFormView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint at = ViewCommands::TreeMenuPoint(event, m_tree);
    ViewCommands::ShowMenu(this, m_context.actions,
                           {Command::OpenURL, Command::CopyLink, Command::DeleteURL, Command::URLProperties}, at,
                           QStringLiteral("urlTreeContextMenu"));
}
