#pragma once

#include "store/SiteSummary.h"

#include <QAbstractTableModel>

// The records of a search that failed, as the summary window lists them: address, what went wrong
// and the number of pages that link to it. A model over the summary's copy, so a search with many
// broken links costs no widget per row.
class FailedRecordsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnURL, ColumnResult, ColumnPages, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRecords(std::vector<SiteSummary::FailedRecord> records);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<SiteSummary::FailedRecord> m_records;
};
