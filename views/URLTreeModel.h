#pragma once

#include "records/CQueryItem.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <unordered_map>
#include <vector>

// The URL tree's items: every record of the active search under the record of the page it was
// found on. A record's TreeItem holds its node number here; a number that does not lead back to the
// record (a record of another search, a parent never shown) counts as no item.
class URLTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit URLTreeModel(QObject* parent = nullptr);

    // Builds the whole tree from the search's records (none without a search); step runs once
    // before each record.
    void Rebuild(CQueryItem* search, const std::function<void()>& step = {});
    // Adds the records from `from` to the end of the list, each after its last sibling.
    void Insert(CQueryItem::URLList::iterator from, CQueryItem::URLList::iterator end);
    // A record's state, text or parent changed.
    void RecordChanged(const CURLItem* record);
    // Takes the item and everything below it out of the tree and returns their records, children
    // before their parents. The records themselves are left to the caller.
    std::vector<CURLItem*> RemoveSubtree(const QModelIndex& index);

    QModelIndex IndexOf(const CURLItem* record) const;
    CURLItem* RecordAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The item's text: "Loading <URL>..." while the record loads, else the URL.
    static QString ItemText(const CURLItem& record);
    // Whether https pages are fetched, for the tooltips of refused https records.
    void SetHttpsAllowed(std::function<bool()> allowed) { m_httpsAllowed = std::move(allowed); }

private:
    // Sixteen bytes a record: a tree of a million records costs little beside them. Most records
    // are leaves, so the lists of children are kept apart, for the nodes that have some.
    struct Node {
        CURLItem* record = nullptr; // null once removed
        int parent = -1;            // node number, -1 at the root
        int row = 0;
    };

    int NodeOf(const CURLItem* record) const;
    int ParentNodeFor(const CURLItem& record) const;
    std::vector<int>& ChildrenOf(int node) { return node < 0 ? m_roots : m_children[node]; }
    const std::vector<int>& ChildrenOf(int node) const;
    QModelIndex IndexOfNode(int node) const;
    int AddNode(CURLItem* record, int parent);
    // Makes node the last child of parent. parent is not below node.
    void MoveNode(int node, int parent);

    std::vector<Node> m_nodes;
    std::vector<int> m_roots;
    std::unordered_map<int, std::vector<int>> m_children; // by node number; none for a leaf
    QIcon m_states[5];
    std::function<bool()> m_httpsAllowed;
};
