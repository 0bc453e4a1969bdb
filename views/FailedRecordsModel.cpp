/*
 * Serves a list of failed records to an item view as a flat, read-only table. SetRecords swaps the
 * whole list inside a model reset, and the view then pulls counts, cells and headers through the
 * overrides, which read that list in place.
 */
#include "views/FailedRecordsModel.h"

#include "platform/DisplayText.h"

void FailedRecordsModel::SetRecords(std::vector<SiteSummary::FailedRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

int FailedRecordsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children here: answering with the full count would
    // make a tree view nest the table under each row.
    return parent.isValid() ? 0 : int(m_records.size());
}

int FailedRecordsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FailedRecordsModel::data(const QModelIndex& index, int role) const
{
    // An index made before a reset that shortened the list can point past its end.
    if (!index.isValid() || size_t(index.row()) >= m_records.size())
        return {};
    const SiteSummary::FailedRecord& record = m_records[size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == ColumnPages)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColumnURL:
        return DisplayText(record.url);
    case ColumnResult:
        return DisplayText(record.meaning);
    case ColumnPages:
        return qlonglong(record.linkingPages);
    default:
        return {};
    }
}

QVariant FailedRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColumnURL:
        return QStringLiteral("URL");
    case ColumnResult:
        return QStringLiteral("Result");
    case ColumnPages:
        return QStringLiteral("Linked from");
    default:
        return {};
    }
}
