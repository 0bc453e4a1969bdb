#include "views/URLListModel.h"

#include "records/CURLItem.h"
#include "records/RecordStatusText.h"
#include "widgets/CellText.h"

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

URLListModel::URLListModel(QObject* parent)
    : QAbstractTableModel(parent), m_url(QStringLiteral(":/icons/url.svg")),
      m_deleted(QStringLiteral(":/icons/url-deleted.svg")), m_broken(QStringLiteral(":/states/broken.svg")),
      m_failed(QStringLiteral(":/states/error.svg"))
{
}

void URLListModel::Reset(std::vector<CURLItem*> visible)
{
    beginResetModel();
    m_stored = std::move(visible);
    Arrange(m_stored);
    endResetModel();
}

void URLListModel::Arrange(std::vector<CURLItem*> records)
{
    std::erase_if(records, [this](const CURLItem* record) { return !Shown(*record); });
    m_keys.clear();
    if (m_sortColumn < 0) {
        m_visible = std::move(records);
        return;
    }
    std::vector<std::pair<CellSortKey, CURLItem*>> keyed;
    keyed.reserve(records.size());
    for (CURLItem* record : records)
        keyed.emplace_back(KeyOf(*record), record);
    // Stable: equal cells keep list order, in both directions.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [this](const auto& a, const auto& b) { return Before(a.first, b.first); });
    m_visible.clear();
    m_visible.reserve(keyed.size());
    m_keys.reserve(keyed.size());
    for (auto& [key, record] : keyed) {
        m_visible.push_back(record);
        m_keys.push_back(std::move(key));
    }
}

CellSortKey URLListModel::KeyOf(const CURLItem& record) const
{
    return CellSortKey(CellShown(record, m_sortColumn));
}

bool URLListModel::Before(const CellSortKey& a, const CellSortKey& b) const
{
    return m_sortOrder == Qt::AscendingOrder ? a < b : b < a;
}

void URLListModel::Append(const std::vector<CURLItem*>& records)
{
    if (records.empty())
        return;
    m_stored.insert(m_stored.end(), records.begin(), records.end());
    if (m_sortColumn < 0) {
        std::vector<CURLItem*> shown;
        std::copy_if(records.begin(), records.end(), std::back_inserter(shown),
                     [this](const CURLItem* record) { return Shown(*record); });
        if (shown.empty())
            return;
        const int first = int(m_visible.size());
        beginInsertRows({}, first, first + int(shown.size()) - 1);
        m_visible.insert(m_visible.end(), shown.begin(), shown.end());
        endInsertRows();
        return;
    }
    for (CURLItem* record : records) {
        if (Shown(*record))
            InsertSorted(record);
    }
}

void URLListModel::InsertSorted(CURLItem* record)
{
    CellSortKey key = KeyOf(*record);
    // After its equals: a newer record follows the older ones with the same cell.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key,
                                     [this](const CellSortKey& a, const CellSortKey& b) { return Before(a, b); });
    const int row = int(at - m_keys.begin());
    beginInsertRows({}, row, row);
    m_keys.insert(at, std::move(key));
    m_visible.insert(m_visible.begin() + row, record);
    endInsertRows();
}

void URLListModel::InsertInListOrder(CURLItem* record)
{
    // The shown rows are a part of the stored list, in its order: walking both finds the place.
    size_t row = 0;
    for (CURLItem* stored : m_stored) {
        if (stored == record) {
            beginInsertRows({}, int(row), int(row));
            m_visible.insert(m_visible.begin() + std::ptrdiff_t(row), record);
            endInsertRows();
            return;
        }
        if (row < m_visible.size() && m_visible[row] == stored)
            ++row;
    }
}

void URLListModel::RemoveRows(const std::vector<int>& rows)
{
    std::vector<const CURLItem*> removed;
    // From the bottom up, one block per run of neighbouring rows.
    for (size_t end = rows.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        const int first = rows[begin];
        const int last = rows[end - 1];
        end = begin;
        if (first < 0 || last >= int(m_visible.size()))
            continue;
        beginRemoveRows({}, first, last);
        removed.insert(removed.end(), m_visible.begin() + first, m_visible.begin() + last + 1);
        m_visible.erase(m_visible.begin() + first, m_visible.begin() + last + 1);
        if (!m_keys.empty())
            m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
        endRemoveRows();
    }
    std::sort(removed.begin(), removed.end());
    std::erase_if(m_stored, [&removed](const CURLItem* record) {
        return std::binary_search(removed.begin(), removed.end(), record);
    });
}

int URLListModel::RowOf(const CURLItem* record) const
{
    const auto at = std::find(m_visible.begin(), m_visible.end(), record);
    return at == m_visible.end() ? -1 : int(at - m_visible.begin());
}

void URLListModel::sort(int column, Qt::SortOrder order)
{
    if (column >= ColumnCount)
        return;
    column = std::max(column, -1);
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const std::vector<CURLItem*> oldRows = m_visible;
    m_sortColumn = column;
    m_sortOrder = order;
    // From list order, so equal cells keep it whatever the sort before.
    Arrange(m_stored);
    // Selection and current row move with their records.
    std::unordered_map<const CURLItem*, int> rowOf;
    rowOf.reserve(m_visible.size());
    for (size_t row = 0; row < m_visible.size(); ++row)
        rowOf.emplace(m_visible[row], int(row));
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const auto found = rowOf.find(oldRows[size_t(index.row())]);
        after.append(found == rowOf.end() ? QModelIndex() : this->index(found->second, index.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void URLListModel::SetPassesFilter(CURLItem* record, bool passes, const std::list<std::unique_ptr<CURLItem>>& list)
{
    const auto stored = std::find(m_stored.begin(), m_stored.end(), record);
    if (!passes && stored != m_stored.end()) {
        m_stored.erase(stored);
        const int row = RowOf(record);
        if (row >= 0) {
            beginRemoveRows({}, row, row);
            m_visible.erase(m_visible.begin() + row);
            if (!m_keys.empty())
                m_keys.erase(m_keys.begin() + row);
            endRemoveRows();
        }
    } else if (passes && stored == m_stored.end()) {
        // The stored records are a part of the search's list, in its order.
        size_t at = 0;
        for (const auto& item : list) {
            if (item.get() == record)
                break;
            if (at < m_stored.size() && m_stored[at] == item.get())
                ++at;
        }
        m_stored.insert(m_stored.begin() + std::ptrdiff_t(at), record);
        if (Shown(*record))
            m_sortColumn < 0 ? InsertInListOrder(record) : InsertSorted(record);
    }
}

void URLListModel::RecordChanged(CURLItem* record)
{
    if (!record || (m_sortColumn < 0 && m_find.IsEmpty()))
        return;
    const int row = RowOf(record);
    const bool shown = Shown(*record);
    if (row >= 0 && !shown) {
        beginRemoveRows({}, row, row);
        m_visible.erase(m_visible.begin() + row);
        if (!m_keys.empty())
            m_keys.erase(m_keys.begin() + row);
        endRemoveRows();
        return;
    }
    if (row < 0) {
        // Its new title may hold the words of the find box; the display filter must have let it in.
        if (!shown)
            return;
        if (m_sortColumn < 0)
            InsertInListOrder(record);
        else if (std::find(m_stored.begin(), m_stored.end(), record) != m_stored.end())
            InsertSorted(record);
        return;
    }
    if (m_sortColumn < 0)
        return;
    CellSortKey key = KeyOf(*record);
    const auto before = [this](const CellSortKey& a, const CellSortKey& b) { return Before(a, b); };
    // Still between its neighbours: nothing moves.
    if ((row == 0 || !Before(key, m_keys[size_t(row) - 1])) &&
        (row + 1 == int(m_keys.size()) || !Before(m_keys[size_t(row) + 1], key))) {
        m_keys[size_t(row)] = std::move(key);
        return;
    }
    m_keys.erase(m_keys.begin() + row);
    const int to = int(std::upper_bound(m_keys.begin(), m_keys.end(), key, before) - m_keys.begin());
    m_keys.insert(m_keys.begin() + to, std::move(key));
    // beginMoveRows counts the destination before the move.
    beginMoveRows({}, row, row, {}, to > row ? to + 1 : to);
    CURLItem* moved = m_visible[size_t(row)];
    m_visible.erase(m_visible.begin() + row);
    m_visible.insert(m_visible.begin() + to, moved);
    endMoveRows();
}

void URLListModel::SetFindText(const QString& text)
{
    RecordFind find(text);
    const bool narrows = find.Narrows(m_find);
    beginResetModel();
    m_find = std::move(find);
    if (narrows) {
        // Typing on: only the rows shown so far can still match, and they are in order already.
        std::vector<CellSortKey> keys;
        std::vector<CURLItem*> rows;
        for (size_t row = 0; row < m_visible.size(); ++row) {
            if (!Shown(*m_visible[row]))
                continue;
            rows.push_back(m_visible[row]);
            if (!m_keys.empty())
                keys.push_back(std::move(m_keys[row]));
        }
        m_visible = std::move(rows);
        m_keys = std::move(keys);
    } else {
        Arrange(m_stored);
    }
    endResetModel();
}

CURLItem* URLListModel::RecordAt(int row) const
{
    return row >= 0 && row < int(m_visible.size()) ? m_visible[size_t(row)] : nullptr;
}

int URLListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int URLListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString URLListModel::CellOf(const CURLItem& record, int column)
{
    switch (column) {
    case ColumnID:
        return QString::number(qint64(record.ID) + 1);
    case ColumnURL:
        return CellText(record.URL);
    case ColumnName:
        return CellText(record.Name);
    case ColumnTitle:
        return CellText(record.Title);
    case ColumnKeywords:
        return CellText(record.Keywords);
    case ColumnDescription:
        return CellText(record.Description);
    case ColumnReferrer:
        return record.Parent ? CellText(record.Parent->URL) : QString();
    case ColumnStatus:
        return record.Status != 0 ? QString::number(record.Status) : QString();
    case ColumnRedirect:
        if (record.Redirect == 0)
            return {};
        // A redirect that led to no other page (one that failed, or came straight back) shows its
        // status in words.
        if (record.FinalURL.empty())
            return QString::fromStdString(RecordStatusText::StatusText(record.Redirect));
        return QString::number(record.Redirect) + u" \u2192 "_s + CellText(record.FinalURL);
    case ColumnDepth:
        return QString::number(record.DepthLevel);
    // Size and time only for a fetch that ended: a record waiting has neither yet.
    case ColumnSize:
        return record.State == URLState::Done ? QString::number(record.Length) : QString();
    case ColumnType:
        return CellText(record.ContentType);
    case ColumnTime:
        return record.Fetched.empty() ? QString() : QString::number(record.ResponseMs);
    case ColumnFetched:
        return CellText(record.Fetched);
    default:
        return {};
    }
}

QString URLListModel::CellShown(const CURLItem& record, int column) const
{
    if (column == ColumnInlinks)
        return QString::number(m_links ? m_links->InlinkCount(record.ID) : 0);
    return CellOf(record, column);
}

QVariant URLListModel::data(const QModelIndex& index, int role) const
{
    const CURLItem* record = index.isValid() ? RecordAt(index.row()) : nullptr;
    if (!record)
        return {};
    if (role == Qt::DisplayRole)
        return CellShown(*record, index.column());
    if (role == Qt::DecorationRole && index.column() == ColumnID) {
        if (record->Deleted == 1)
            return m_deleted;
        if (RecordStatusText::IsBrokenLink(*record))
            return m_broken;
        // A fetch that got no answer is no good page: it has the URL tree's picture.
        return RecordStatusText::ShowsFailure(*record) ? m_failed : m_url;
    }
    if (role == Qt::ToolTipRole) {
        const std::string problem = RecordStatusText::ProblemText(*record, m_httpsAllowed && m_httpsAllowed());
        return problem.empty() ? QVariant() : QVariant(QString::fromStdString(problem));
    }
    return {};
}

QVariant URLListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A first click on a header sorts upwards.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const headers[ColumnCount] = {
        "ID",           "URL",     "Name",          "Page Title", "Page Keywords", "Page Description",
        "Refferer URL", "Status",  "Redirected to", "Depth",      "Size",          "Type",
        "Time (ms)",    "Fetched", "Inlinks"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headers[section]) : QVariant();
}
