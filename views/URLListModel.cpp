#include "views/URLListModel.h"

#include "engine/CURLItem.h"
#include "views/CellText.h"
#include "views/RecordToolTip.h"

URLListModel::URLListModel(QObject* parent)
    : QAbstractTableModel(parent), m_url(QStringLiteral(":/icons/url.svg")),
      m_deleted(QStringLiteral(":/icons/url-deleted.svg"))
{
}

void URLListModel::Reset(std::vector<CURLItem*> visible)
{
    beginResetModel();
    m_visible = std::move(visible);
    endResetModel();
}

void URLListModel::Append(const std::vector<CURLItem*>& records)
{
    if (records.empty())
        return;
    const int first = int(m_visible.size());
    beginInsertRows({}, first, first + int(records.size()) - 1);
    m_visible.insert(m_visible.end(), records.begin(), records.end());
    endInsertRows();
}

void URLListModel::RemoveRows(int first, int last)
{
    if (first < 0 || last < first || last >= int(m_visible.size()))
        return;
    beginRemoveRows({}, first, last);
    m_visible.erase(m_visible.begin() + first, m_visible.begin() + last + 1);
    endRemoveRows();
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
    default:
        return {};
    }
}

QVariant URLListModel::data(const QModelIndex& index, int role) const
{
    const CURLItem* record = index.isValid() ? RecordAt(index.row()) : nullptr;
    if (!record)
        return {};
    if (role == Qt::DisplayRole)
        return CellOf(*record, index.column());
    if (role == Qt::DecorationRole && index.column() == ColumnID)
        return record->Deleted == 1 ? m_deleted : m_url;
    if (role == Qt::ToolTipRole)
        return RecordToolTip(*record);
    return {};
}

QVariant URLListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const headers[ColumnCount] = {
        "ID", "URL", "Name", "Page Title", "Page Keywords", "Page Description", "Refferer URL"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headers[section]) : QVariant();
}
