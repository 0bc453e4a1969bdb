#include "views/URLListModel.h"

#include "records/CURLItem.h"
#include "records/RecordStatusText.h"
#include "widgets/CellText.h"

#include <algorithm>
#include <malloc.h>
#include <unordered_map>
#include <unordered_set>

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
    if (m_sortColumn < 0) {
        m_visible = std::move(records);
        return;
    }
    // Every key in one buffer, made once per record, and sorted eight bytes at a time: each entry
    // carries the next eight bytes of its key as a number, read once per round, so comparing two
    // entries never reads the buffer. Rows whose keys agree so far are sorted on the next round.
    std::string keys;
    keys.reserve(records.size() * 16);
    std::vector<KeyedRow> keyed;
    keyed.reserve(records.size());
    for (size_t row = 0; row < records.size(); ++row) {
        const size_t offset = keys.size();
        AppendKeyOf(keys, *records[row]);
        keyed.push_back({0, offset, uint32_t(keys.size() - offset), uint32_t(row)});
    }
    SortKeyed(keys, keyed.begin(), keyed.end(), 0);
    m_visible.clear();
    m_visible.reserve(keyed.size());
    for (const KeyedRow& entry : keyed)
        m_visible.push_back(records[entry.row]);
}

void URLListModel::SortKeyed(const std::string& keys, std::vector<KeyedRow>::iterator first,
                             std::vector<KeyedRow>::iterator last, size_t depth) const
{
    constexpr size_t chunk = sizeof(uint64_t);
    // How many bytes a key has from depth on, up to one more than a chunk: a key that ends within
    // the chunk comes before the longer keys it begins.
    const auto rest = [depth](const KeyedRow& entry) { return std::min<size_t>(entry.size - depth, chunk + 1); };
    for (auto entry = first; entry != last; ++entry) {
        uint64_t head = 0;
        for (size_t i = depth; i < depth + chunk; ++i)
            head = head << 8 | (i < entry->size ? uint8_t(keys[entry->offset + i]) : 0);
        entry->head = head;
    }
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Equal cells keep list order, in both directions.
    std::sort(first, last, [&](const KeyedRow& a, const KeyedRow& b) {
        if (a.head != b.head)
            return ascending == (a.head < b.head);
        if (rest(a) != rest(b))
            return ascending == (rest(a) < rest(b));
        return a.row < b.row;
    });
    for (auto group = first; group != last;) {
        auto end = group + 1;
        while (end != last && end->head == group->head && rest(*end) == rest(*group))
            ++end;
        if (end - group > 1 && rest(*group) > chunk)
            SortKeyed(keys, group, end, depth + chunk);
        group = end;
    }
}

void URLListModel::AppendKeyOf(std::string& keys, const CURLItem& record) const
{
    static const std::string none;
    const std::string* text = nullptr;
    switch (m_sortColumn) {
    case ColumnURL:
        text = &record.URL;
        break;
    case ColumnName:
        text = &record.Name;
        break;
    case ColumnTitle:
        text = &record.Title;
        break;
    case ColumnKeywords:
        text = &record.Keywords;
        break;
    case ColumnDescription:
        text = &record.Description;
        break;
    case ColumnReferrer:
        text = record.Parent ? &record.Parent->URL : &none;
        break;
    case ColumnType:
        text = &record.ContentType;
        break;
    case ColumnFetched:
        text = &record.Fetched;
        break;
    default:
        break;
    }
    // Cells that show a stored text as it is skip making the cell's text.
    if (text)
        CellSortKey::AppendText(keys, *text);
    else
        CellSortKey::Append(keys, CellShown(record, m_sortColumn));
}

CellSortKey URLListModel::KeyOf(const CURLItem& record) const
{
    std::string bytes;
    AppendKeyOf(bytes, record);
    return CellSortKey::FromBytes(std::move(bytes));
}

bool URLListModel::Before(const CellSortKey& a, const CellSortKey& b) const
{
    return m_sortOrder == Qt::AscendingOrder ? a < b : b < a;
}

int URLListModel::SortedPlace(const CellSortKey& key, int skippedRow) const
{
    // After its equals: a newer record follows the older ones with the same cell. The rows' keys
    // are made as the search reads them: a sorted list keeps no keys beside its rows.
    int low = 0;
    int high = int(m_visible.size()) - (skippedRow >= 0 ? 1 : 0);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int row = skippedRow >= 0 && middle >= skippedRow ? middle + 1 : middle;
        if (Before(key, KeyOf(*m_visible[size_t(row)])))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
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
    const int row = SortedPlace(KeyOf(*record));
    beginInsertRows({}, row, row);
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
    ChangeLayout([&] {
        m_sortColumn = column;
        m_sortOrder = order;
        // From list order, so equal cells keep it whatever the sort before.
        Arrange(m_stored);
    });
    // The keys and copies of rows a long sort made are freed in the heap's middle, where the C
    // library keeps them for good; their pages go back to the system.
    malloc_trim(0);
}

void URLListModel::ChangeLayout(const std::function<void()>& arrange)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const std::vector<CURLItem*> oldRows = m_visible;
    arrange();
    // Selection and current row move with their records: one walk over the rows finds them all.
    std::unordered_map<const CURLItem*, int> rowOf;
    for (const QModelIndex& index : before)
        rowOf.emplace(oldRows[size_t(index.row())], -1);
    size_t unplaced = rowOf.size();
    for (size_t row = 0; row < m_visible.size() && unplaced > 0; ++row) {
        const auto found = rowOf.find(m_visible[row]);
        if (found != rowOf.end()) {
            found->second = int(row);
            --unplaced;
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const int row = rowOf.at(oldRows[size_t(index.row())]);
        after.append(row < 0 ? QModelIndex() : this->index(row, index.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void URLListModel::PlaceAgain(const std::vector<CURLItem*>& records)
{
    // One record alone finds its place among rows that are all in order.
    if (m_sortColumn < 0 || records.size() < 2)
        return;
    const std::unordered_set<const CURLItem*> changed(records.begin(), records.end());
    std::vector<CURLItem*> rest;
    std::vector<CURLItem*> moving;
    rest.reserve(m_visible.size());
    for (CURLItem* row : m_visible)
        (changed.contains(row) && Shown(*row) ? moving : rest).push_back(row);
    if (moving.size() < 2)
        return;
    // The other rows are in order by their cells as they are now; each changed row goes after its
    // equals among them, and changed rows for one place go in their own order.
    struct Placed {
        size_t place;
        CellSortKey key;
        CURLItem* record;
    };
    std::vector<Placed> placed;
    placed.reserve(moving.size());
    for (CURLItem* record : moving) {
        CellSortKey key = KeyOf(*record);
        const auto at =
            std::upper_bound(rest.begin(), rest.end(), key,
                             [this](const CellSortKey& k, const CURLItem* row) { return Before(k, KeyOf(*row)); });
        placed.push_back({size_t(at - rest.begin()), std::move(key), record});
    }
    std::stable_sort(placed.begin(), placed.end(), [this](const Placed& a, const Placed& b) {
        return a.place != b.place ? a.place < b.place : Before(a.key, b.key);
    });
    ChangeLayout([&] {
        m_visible.clear();
        auto next = placed.begin();
        for (size_t row = 0; row <= rest.size(); ++row) {
            for (; next != placed.end() && next->place == row; ++next)
                m_visible.push_back(next->record);
            if (row < rest.size())
                m_visible.push_back(rest[row]);
        }
    });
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
    const CellSortKey key = KeyOf(*record);
    // Still between its neighbours: nothing moves.
    if ((row == 0 || !Before(key, KeyOf(*m_visible[size_t(row) - 1]))) &&
        (row + 1 == int(m_visible.size()) || !Before(KeyOf(*m_visible[size_t(row) + 1]), key)))
        return;
    const int to = SortedPlace(key, row);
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
        std::erase_if(m_visible, [this](const CURLItem* record) { return !Shown(*record); });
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
