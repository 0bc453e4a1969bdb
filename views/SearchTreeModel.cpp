/*
 * Presents a vector of CQueryItem pointers as a list with editable names. The model does not
 * delete the searches but reads their names through the pointers, so a row has to be removed
 * before its search is destroyed. An edit goes from setData to the rename handler, which makes the
 * actual change.
 */
#include "views/SearchTreeModel.h"

#include "platform/DisplayText.h"
#include "records/CQueryItem.h"
#include "widgets/CellText.h"

SearchTreeModel::SearchTreeModel(QObject* parent) : QAbstractListModel(parent)
{
    // Views paint selected items in the icon's Selected mode, so data can return one icon without
    // knowing the selection.
    m_icon.addFile(QStringLiteral(":/icons/search.svg"), {}, QIcon::Normal);
    m_icon.addFile(QStringLiteral(":/icons/url.svg"), {}, QIcon::Selected);
}

void SearchTreeModel::Clear()
{
    beginResetModel();
    m_searches.clear();
    endResetModel();
}

int SearchTreeModel::InsertSorted(CQueryItem* search)
{
    const QString name = DisplayText(search->Name);
    int row = 0;
    // Scans from the top, as renamed searches may stand out of order, which a binary search could
    // not take. Equal names go after the present ones: "beta" inserted into "alpha", "Beta" gets
    // row 2.
    while (row < int(m_searches.size()) &&
           QString::compare(DisplayText(m_searches[size_t(row)]->Name), name, Qt::CaseInsensitive) <= 0)
        ++row;
    beginInsertRows({}, row, row);
    m_searches.insert(m_searches.begin() + row, search);
    endInsertRows();
    return row;
}

void SearchTreeModel::RemoveRow(int row)
{
    if (row < 0 || row >= int(m_searches.size()))
        return;
    beginRemoveRows({}, row, row);
    m_searches.erase(m_searches.begin() + row);
    endRemoveRows();
}

void SearchTreeModel::SearchChanged(int row)
{
    if (row >= 0 && row < int(m_searches.size()))
        Q_EMIT dataChanged(index(row), index(row));
}

int SearchTreeModel::RowOf(const CQueryItem* search) const
{
    for (size_t row = 0; row < m_searches.size(); ++row) {
        if (m_searches[row] == search)
            return int(row);
    }
    // RemoveRow, SearchChanged and SearchAt accept this -1 and treat it as no row.
    return -1;
}

CQueryItem* SearchTreeModel::SearchAt(int row) const
{
    return row >= 0 && row < int(m_searches.size()) ? m_searches[size_t(row)] : nullptr;
}

int SearchTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_searches.size());
}

QVariant SearchTreeModel::data(const QModelIndex& index, int role) const
{
    const CQueryItem* search = index.isValid() ? SearchAt(index.row()) : nullptr;
    if (!search)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(search->Name);
    case Qt::EditRole:
        // The editor gets the name without the cell's shortening, or finishing an edit would store
        // the shortened text.
        return DisplayText(search->Name);
    case Qt::DecorationRole:
        return m_icon;
    default:
        return {};
    }
}

bool SearchTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CQueryItem* search = index.isValid() ? SearchAt(index.row()) : nullptr;
    if (!search || role != Qt::EditRole)
        return false;
    if (m_rename)
        m_rename(search, StoredText(value.toString()));
    // Sent after the handler has run, so views read the name it left.
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags SearchTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? QAbstractListModel::flags(index) | Qt::ItemIsEditable : QAbstractListModel::flags(index);
}
