#pragma once

#include "records/CQueryItem.h"
#include "views/CellSortKey.h"
#include "views/RecordFind.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

struct CURLItem;

// The URL list's rows: the records of the active search that the display filter lets through
// (kept in list order), narrowed by the find box's words and ordered by the chosen column, or in
// list order when none is chosen. Cells are read from the records when asked, so a record's new
// title shows at the next repaint without a hint. A sort makes each row's key once; records arriving
// during a crawl find their place by a binary search over the rows.
class URLListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColumnID,
        ColumnURL,
        ColumnName,
        ColumnTitle,
        ColumnKeywords,
        ColumnDescription,
        ColumnReferrer,
        ColumnStatus,
        ColumnRedirect,
        ColumnDepth,
        ColumnSize,
        ColumnType,
        ColumnTime,
        ColumnFetched,
        ColumnInlinks // how many pages link to the record
    };
    static constexpr int ColumnCount = 15;
    // The columns a list starts without; the header's menu shows them.
    static constexpr int HiddenAtFirst[] = {ColumnDepth, ColumnSize,    ColumnType,
                                            ColumnTime,  ColumnFetched, ColumnInlinks};

    explicit URLListModel(QObject* parent = nullptr);

    void Reset(std::vector<CURLItem*> visible);
    void Append(const std::vector<CURLItem*>& records);
    // Removes the rows (ascending); the records themselves stay in their search.
    void RemoveRows(const std::vector<int>& rows);

    CURLItem* RecordAt(int row) const;
    const std::vector<CURLItem*>& Records() const { return m_visible; }
    // The row of a record, or -1 when it is not shown.
    int RowOf(const CURLItem* record) const;

    // Orders the rows by a column (numbers as numbers); a column of -1 brings back list order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // Whether a record of the list passes the display filter now; list is the search's records,
    // whose order the stored records keep.
    void SetPassesFilter(CURLItem* record, bool passes, const CQueryItem::URLList& list);
    // A record's fields changed (its page was fetched, or the user edited it): a sorted list moves
    // it to its new place, and the find box's words take it in or leave it out.
    void RecordChanged(CURLItem* record);
    // The cells of these records all changed before any of them was placed: a sorted list puts
    // their rows at their new places together, as one change of layout. Rows that come or go with
    // the change are left to RecordChanged.
    void PlaceAgain(const std::vector<CURLItem*>& records);

    // Keeps only the rows whose record matches every word of text.
    void SetFindText(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of one cell, as the list shows it.
    static QString CellOf(const CURLItem& record, int column);
    // The links of the search whose records the list shows, for the Inlinks column; null: none.
    void SetLinks(const SearchLinks* links) { m_links = links; }
    // The cell as the list shows it, the Inlinks column included.
    QString CellShown(const CURLItem& record, int column) const;
    // Whether https pages are fetched, for the tooltips of refused https records.
    void SetHttpsAllowed(std::function<bool()> allowed) { m_httpsAllowed = std::move(allowed); }

private:
    const SearchLinks* m_links = nullptr;
    bool Shown(const CURLItem& record) const { return m_find.IsEmpty() || m_find.Matches(record); }
    // The key of the record's cell in the sort column.
    CellSortKey KeyOf(const CURLItem& record) const;
    void AppendKeyOf(std::string& keys, const CURLItem& record) const;
    bool Before(const CellSortKey& a, const CellSortKey& b) const;
    // The row a record with that key goes to in the sorted rows, after its equals; skippedRow: the
    // record's own row, left out, or -1.
    int SortedPlace(const CellSortKey& key, int skippedRow = -1) const;
    void InsertSorted(CURLItem* record);
    void InsertInListOrder(CURLItem* record);
    // The shown records as rows, in the current order.
    void Arrange(std::vector<CURLItem*> records);
    // Runs arrange, which sets new rows, as one change of layout: selection and current row follow
    // their records.
    void ChangeLayout(const std::function<void()>& arrange);
    // A row of a sort: where its key is in the keys made for the sort, and its next bytes.
    struct KeyedRow {
        uint64_t head;
        size_t offset;
        uint32_t size;
        uint32_t row;
    };
    // Sorts rows whose keys agree on their first depth bytes.
    void SortKeyed(const std::string& keys, std::vector<KeyedRow>::iterator first, std::vector<KeyedRow>::iterator last,
                   size_t depth) const;

    std::vector<CURLItem*> m_stored; // passed the display filter, in list order
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    RecordFind m_find;
    // The rows: the stored records the find box lets through, in the chosen order.
    std::vector<CURLItem*> m_visible;
    QIcon m_url;
    QIcon m_deleted;
    QIcon m_broken;
    QIcon m_failed;
    std::function<bool()> m_httpsAllowed;
};
