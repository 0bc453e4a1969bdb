#include "views/CURLListView.h"

#include "platform/CommandIds.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "platform/ui/CommandActions.h"
#include "store/CBrenvaleDoc.h"
#include "store/DocumentEdits.h"
#include "views/ListColumnLayout.h"
#include "views/URLListModel.h"
#include "views/ViewCommands.h"
#include "widgets/Artwork.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <iterator>

CURLListView::CURLListView(ViewContext context, QWidget* parent)
    : QTableView(parent), m_context(context), m_model(new URLListModel(this))
{
    setObjectName(QStringLiteral("urlList"));
    m_model->SetHttpsAllowed(m_context.httpsAllowed);
    setModel(m_model);
    // Looks and moves like a list of rows: no grid, no row numbers, one line a row, Tab leaves.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setHighlightSections(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setFirstSectionMovable(false);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CURLListView::FitRowHeight);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CURLListView::FitRowHeight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    const int widths[] = {60, 200, 120, 120, 120, 120, 120, 60, 180, 50, 70, 100, 70, 150, 60};
    static_assert(std::size(widths) == URLListModel::ColumnCount);
    for (int column = 0; column < URLListModel::ColumnCount; ++column)
        header()->resizeSection(column, widths[column]);
    for (int column : URLListModel::HiddenAtFirst)
        header()->setSectionHidden(column, true);
    // A click on a header sorts by that column, a second one downwards, a third brings back list order.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicatorClearable(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sortIndicatorChanged, m_model, [this](int column, Qt::SortOrder order) {
        // Like a rebuild, a sort of a long list runs under the wait cursor.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_model->sort(column, order);
        QGuiApplication::restoreOverrideCursor();
    });
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("urlListColumnMenu"));
        ListColumnLayout::FillColumnMenu(menu, *header());
        menu.exec(header()->mapToGlobal(at));
    });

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

void CURLListView::OnUpdate(DocumentObserver*, Hint hint, CUpdateHint* hintObject)
{
    CBrenvaleDoc& doc = m_context.document;
    CQueryItem* search = doc.GetActiveSearch();
    std::vector<CURLItem*> records;
    CQueryItem::URLList::iterator from;
    m_model->SetLinks(search ? &search->Links : nullptr);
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
    case Hint::ItemChanged:
        if (search && hintObject) {
            if (m_inNews)
                m_newsChanged.push_back(hintObject->Item()->get());
            else
                ApplyChange(*search, hintObject->Item()->get());
        }
        return;
    case Hint::NewsBegins:
        m_inNews = true;
        return;
    case Hint::NewsEnds:
        ApplyNews();
        return;
    default:
        return;
    }
    if (hint != Hint::ItemsAppended) {
        // The list is read whole: news half told is in it.
        m_inNews = false;
        m_newsAppended.clear();
        m_newsChanged.clear();
    }
    const bool rebuild = hint != Hint::ItemsAppended;
    if (rebuild)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int32_t largestID = -1;
    if (search) {
        for (auto at = from; at != search->URLItems.end(); ++at) {
            largestID = std::max(largestID, (*at)->ID);
            if (!doc.IsHidden(**at))
                records.push_back(at->get());
        }
    }
    // Any record of the search may come into the list later (filter, find box): all of them count.
    FitIDColumn(largestID, rebuild);
    if (m_inNews) {
        m_newsAppended.insert(m_newsAppended.end(), records.begin(), records.end());
    } else if (rebuild) {
        m_model->Reset(std::move(records));
        // A rebuilt list has no selection and shows its first row.
        if (m_model->rowCount() > 0)
            scrollTo(m_model->index(0, 0), QAbstractItemView::EnsureVisible);
    } else {
        AppendKeepingPlace(records);
    }
    if (HasWatermark())
        viewport()->update();
    if (rebuild)
        QGuiApplication::restoreOverrideCursor();
}

void CURLListView::ApplyChange(CQueryItem& search, CURLItem* record)
{
    // Cells are read when painted. The problem rule may take a page in or out as it fails,
    // redirects or gets its title, and a page's new title may make another page a duplicate.
    CBrenvaleDoc& doc = m_context.document;
    if (doc.IsFilterUsed() && doc.GetFilter().m_problem != RecordProblem::All) {
        m_model->SetPassesFilter(record, !doc.IsHidden(*record), search.URLItems);
        for (CURLItem* other : doc.OthersWithTitle(*record))
            m_model->SetPassesFilter(other, !doc.IsHidden(*other), search.URLItems);
    }
    m_model->RecordChanged(record);
}

void CURLListView::ApplyNews()
{
    m_inNews = false;
    const std::vector<CURLItem*> appended = std::exchange(m_newsAppended, {});
    const std::vector<CURLItem*> changed = std::exchange(m_newsChanged, {});
    CQueryItem* search = m_context.document.GetActiveSearch();
    if (!search)
        return;
    // The changed rows first, all at once: until they stand at their places, no other row can
    // find its own by theirs.
    m_model->PlaceAgain(changed);
    if (!appended.empty())
        AppendKeepingPlace(appended);
    for (CURLItem* record : changed)
        ApplyChange(*search, record);
}

void CURLListView::AppendKeepingPlace(const std::vector<CURLItem*>& records)
{
    // New rows are followed only from the end of the list; anywhere else the rows in view stay
    // put, also when a sorted list puts new rows above them. The selection moves with its records.
    const QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const CURLItem* top = m_model->RecordAt(indexAt(QPoint(0, 0)).row());
    m_model->Append(records);
    if (atEnd) {
        scrollToBottom();
    } else if (top && m_model->SortColumn() >= 0) {
        const int row = m_model->RowOf(top);
        if (row >= 0)
            scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
    }
}

void CURLListView::FitIDColumn(int64_t largestID, bool loaded)
{
    if (loaded)
        m_idDigits = 0;
    const int digits = int(QString::number(largestID + 1).size()); // the list counts from 1
    if (largestID < 0 || digits <= m_idDigits)
        return;
    m_idDigits = digits;
    // The cell as the style measures it, with its picture, and the widest digit in every place.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (option.fontMetrics.horizontalAdvance(QLatin1Char(digit)) > option.fontMetrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    option.text = QString(digits, widest);
    const int width = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    if (header()->sectionSize(URLListModel::ColumnID) < width)
        header()->resizeSection(URLListModel::ColumnID, width);
}

void CURLListView::RestoreColumns(const SettingsStore& settings)
{
    ListColumnLayout::Restore(*header(), settings, Settings::URLListColumns);
}

void CURLListView::StoreColumns(SettingsStore& settings) const
{
    ListColumnLayout::Store(*header(), settings, Settings::URLListColumns);
}

void CURLListView::SetFindText(const QString& text)
{
    m_model->SetFindText(text);
}

bool CURLListView::SelectRecord(const CURLItem* record)
{
    const int row = m_model->RowOf(record);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    return true;
}

std::vector<CURLItem*> CURLListView::SelectedRecords() const
{
    std::vector<CURLItem*> records;
    for (int row : SelectedRows()) {
        if (CURLItem* record = m_model->RecordAt(row))
            records.push_back(record);
    }
    return records;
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
    CQueryItem* search = doc.GetActiveSearch();
    if (!search)
        return;
    const CFilterSettings filter = doc.GetFilter();
    const bool removeRows = doc.IsFilterUsed() && filter.m_bHideDeletedURL;
    const std::vector<int> rows = SelectedRows();
    DocumentEdits(doc).MarkDeleted(*search, SelectedRecords());
    if (removeRows)
        m_model->RemoveRows(rows);
    viewport()->update();
}

bool CURLListView::HasCommand(Command id) const
{
    return ViewCommands::IsURLCommand(id) || id == Command::Copy || id == Command::SelectAll;
}

void CURLListView::OnCommand(Command id)
{
    if (id == Command::DeleteURL || id == Command::DeleteSelected)
        MarkSelectedDeleted();
    else if (id == Command::CopyLink || id == Command::Copy)
        ViewCommands::CopyLinks(SelectedRecords(), m_context.prompter);
    else if (id == Command::SelectAll)
        selectAll();
    else
        ViewCommands::RunLinkCommand(id, FirstSelectedRecord(), m_context.prompter);
}

bool CURLListView::OnUpdateCommand(CommandState& state)
{
    switch (state.id) {
    case Command::OpenURL:
    case Command::CopyLink:
    case Command::Copy:
    case Command::DeleteURL:
    case Command::DeleteSelected:
        state.enabled = selectionModel()->hasSelection();
        return true;
    case Command::SelectAll:
        state.enabled = m_model->rowCount() > 0;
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
    QTableView::paintEvent(event);
}

void CURLListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    m_context.actions.Execute(Command::URLProperties);
}

QModelIndex CURLListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    case MoveHome:
    case MoveEnd: { // the first and last row, not the row's first and last cell
        const QModelIndex to = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
        const QModelIndex from = currentIndex();
        return to.isValid() && from.isValid() ? m_model->index(to.row(), from.column()) : to;
    }
    case MoveLeft:
    case MoveRight: { // the row stays; the columns scroll
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return currentIndex();
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void CURLListView::FitRowHeight()
{
    if (m_rowHeightFitted || m_model->rowCount() == 0)
        return;
    m_rowHeightFitted = true;
    verticalHeader()->setDefaultSectionSize(sizeHintForRow(0));
}

void CURLListView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const std::vector<int> rows = SelectedRows();
        const QRect row = rows.empty() ? QRect() : visualRect(m_model->index(rows.front(), 0));
        at = viewport()->mapToGlobal(rows.empty() ? QPoint(0, -1) : QPoint(row.left(), row.bottom()));
    }
    ViewCommands::ShowMenu(
        this, m_context.actions,
        {Command::OpenURL, Command::CopyLink, Command::SelectAll, Command::DeleteURL, Command::URLProperties}, at,
        QStringLiteral("urlListContextMenu"), true);
}
