#include "views/CURLListView.h"

#include "platform/CommandIds.h"
#include "platform/Prompter.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/Artwork.h"
#include "store/CBrenvaleDoc.h"
#include "views/URLListModel.h"
#include "views/ViewCommands.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

CURLListView::CURLListView(ViewContext context, QWidget* parent)
    : QTreeView(parent), m_context(context), m_model(new URLListModel(this))
{
    setObjectName(QStringLiteral("urlList"));
    m_model->SetHttpsAllowed(m_context.httpsAllowed);
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    const int widths[] = {60, 200, 120, 120, 120, 120, 120, 60};
    for (int column = 0; column < URLListModel::ColumnCount; ++column)
        header()->resizeSection(column, widths[column]);

    // The watermark sits behind the rows only where the rows are drawn on pure white.
    if (palette().color(QPalette::Base) == QColor(Qt::white)) {
        m_watermark = Artwork::LoadPictureResource(QStringLiteral(":/pictures/watermark.svg"), devicePixelRatio());
        // Scrolling shifts the painted pixels; the watermark must stay in its corner.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    }
    m_context.document.AddObserver(this);
}

CURLListView::~CURLListView()
{
    m_context.document.RemoveObserver(this);
}

int CURLListView::ItemCount() const
{
    return m_model->rowCount();
}

void CURLListView::OnUpdate(DocumentObserver*, int hint, CUpdateHint* hintObject)
{
    CBrenvaleDoc& doc = m_context.document;
    CQueryItem* search = doc.GetActiveSearch();
    std::vector<CURLItem*> records;
    CQueryItem::URLList::iterator from;
    switch (hint) {
    case Hint::ActiveSearchChanged:
    case Hint::ListRebuild:
        if (search)
            from = search->URLItems.begin();
        break;
    case Hint::ItemsAppended:
        if (!search || !hintObject)
            return;
        from = hintObject->Item();
        break;
    default:
        return;
    }
    const bool rebuild = hint != Hint::ItemsAppended;
    if (rebuild)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (search) {
        for (auto at = from; at != search->URLItems.end(); ++at) {
            if (!doc.IsHidden(**at))
                records.push_back(at->get());
        }
    }
    const std::vector<int> selected = SelectedRows();
    const int remembered = rebuild || selected.empty() ? 0 : selected.front();
    if (rebuild)
        m_model->Reset(std::move(records));
    else
        m_model->Append(records);
    if (remembered < m_model->rowCount())
        scrollTo(m_model->index(remembered, 0), QAbstractItemView::EnsureVisible);
    if (HasWatermark())
        viewport()->update();
    if (rebuild)
        QGuiApplication::restoreOverrideCursor();
}

void CURLListView::Release()
{
    m_model->Reset({});
}

std::vector<int> CURLListView::SelectedRows() const
{
    std::vector<int> rows;
    const QModelIndexList indexes = selectionModel()->selectedRows();
    rows.reserve(size_t(indexes.size()));
    for (const QModelIndex& index : indexes)
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

CURLItem* CURLListView::FirstSelectedRecord() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? nullptr : m_model->RecordAt(rows.front());
}

void CURLListView::MarkSelectedDeleted()
{
    CBrenvaleDoc& doc = m_context.document;
    if (m_context.prompter.Ask("Are you sure you want to delete selected URLs?", "Brenvale", PromptButtons::YesNoCancel,
                               PromptIcon::Question) != PromptAnswer::Yes)
        return;
    const CFilterSettings filter = doc.GetFilter();
    const bool removeRows = doc.IsFilterUsed() && filter.m_bHideDeletedURL;
    const std::vector<int> rows = SelectedRows();
    for (int row : rows) {
        if (CURLItem* record = m_model->RecordAt(row))
            record->Deleted = 1;
    }
    if (removeRows) {
        // From the bottom up, one block per run of neighbouring rows.
        for (size_t end = rows.size(); end > 0;) {
            size_t begin = end - 1;
            while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
                --begin;
            m_model->RemoveRows(rows[begin], rows[end - 1]);
            end = begin;
        }
    }
    doc.SetModifiedFlag();
    viewport()->update();
}

bool CURLListView::HasCommand(int id) const
{
    return ViewCommands::IsURLCommand(id);
}

void CURLListView::OnCommand(int id)
{
    if (id == Command::DeleteURL || id == Command::DeleteSelected)
        MarkSelectedDeleted();
    else
        ViewCommands::RunLinkCommand(id, FirstSelectedRecord(), m_context.prompter);
}

bool CURLListView::OnUpdateCommand(CommandState& state)
{
    switch (state.id) {
    case Command::OpenURL:
    case Command::CopyLink:
    case Command::DeleteURL:
    case Command::DeleteSelected:
        state.enabled = selectionModel()->hasSelection();
        return true;
    default:
        return false;
    }
}

void CURLListView::paintEvent(QPaintEvent* event)
{
    if (HasWatermark()) {
        // Bottom-right corner on the client area's; a smaller area shows the picture's top-left.
        QPainter painter(viewport());
        const QSize size = (QSizeF(m_watermark.size()) / m_watermark.devicePixelRatio()).toSize();
        const QRect area = viewport()->rect();
        const int x = qMax(0, area.width() - size.width());
        const int y = qMax(0, area.height() - size.height());
        painter.drawImage(QPoint(x, y), m_watermark);
    }
    QTreeView::paintEvent(event);
}

void CURLListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    m_context.actions.Execute(Command::URLProperties);
}

void CURLListView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const std::vector<int> rows = SelectedRows();
        const QRect row = rows.empty() ? QRect() : visualRect(m_model->index(rows.front(), 0));
        at = viewport()->mapToGlobal(rows.empty() ? QPoint(0, -1) : QPoint(row.left(), row.bottom()));
    }
    ViewCommands::ShowMenu(this, m_context.actions,
                           {Command::OpenURL, Command::CopyLink, Command::DeleteURL, Command::URLProperties}, at,
                           QStringLiteral("urlListContextMenu"), true);
}
