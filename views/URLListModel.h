#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

struct CURLItem;

// The URL list's rows: the visible records of the active search, in list order. Cells are read
// from the records when asked, so a record's new title shows at the next repaint without a hint.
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
        ColumnStatus
    };
    static constexpr int ColumnCount = 8;

    explicit URLListModel(QObject* parent = nullptr);

    void Reset(std::vector<CURLItem*> visible);
    void Append(const std::vector<CURLItem*>& records);
    // Removes rows [first, last]; the records themselves stay in their search.
    void RemoveRows(int first, int last);

    CURLItem* RecordAt(int row) const;
    const std::vector<CURLItem*>& Records() const { return m_visible; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of one cell, as the list shows it.
    static QString CellOf(const CURLItem& record, int column);
    // Whether https pages are fetched, for the tooltips of refused https records.
    void SetHttpsAllowed(std::function<bool()> allowed) { m_httpsAllowed = std::move(allowed); }

private:
    std::vector<CURLItem*> m_visible;
    QIcon m_url;
    QIcon m_deleted;
    QIcon m_broken;
    std::function<bool()> m_httpsAllowed;
};
