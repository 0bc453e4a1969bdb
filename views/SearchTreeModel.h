#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <vector>

struct CQueryItem;

// The searches of the search tree, one flat level. A search goes in at its sorted place by name
// when it is inserted; renaming does not move it.
class SearchTreeModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Called when the user has finished editing a name; the model does not change the search.
    using RenameHandler = std::function<void(CQueryItem* search, const std::string& newName)>;

    explicit SearchTreeModel(QObject* parent = nullptr);

    void SetRenameHandler(RenameHandler handler) { m_rename = std::move(handler); }

    void Clear();
    // Inserts at the sorted place and returns the new row.
    int InsertSorted(CQueryItem* search);
    void RemoveRow(int row);
    // The search's text changed.
    void SearchChanged(int row);

    int RowOf(const CQueryItem* search) const;
    CQueryItem* SearchAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<CQueryItem*> m_searches;
    QIcon m_icon; // the search picture, and the globe while selected
    RenameHandler m_rename;
};
