/*
 * Presents a search's records to Qt views as a tree with one column. A node's number is its
 * position in m_nodes; the same number is kept in the record's TreeItem, in the child lists and in
 * each index's internalId, with -1 standing for the invisible root. Rebuild starts the numbering
 * afresh, and between rebuilds nodes are only appended or emptied, so a number keeps its meaning
 * while rows shift. Each node also stores its row among its siblings, which every move or removal
 * has to renumber.
 */
#include "views/URLTreeModel.h"

#include "records/RecordStatusText.h"
#include "widgets/CellText.h"

#include <QFont>
#include <utility>

namespace
{

// The state pictures in image-list order: error, waiting, loading, done, broken link.
int StateImage(const CURLItem& record)
{
    // Problems win over the fetch state: a record that is Done but counts as a broken link gives
    // 4, not 3.
    if (RecordStatusText::IsBrokenLink(record))
        return 4;
    if (RecordStatusText::ShowsFailure(record))
        return 0;
    switch (record.State) {
    case URLState::Waiting:
        return 1;
    case URLState::Loading:
        return 2;
    default:
        return 3;
    }
}

} // namespace

URLTreeModel::URLTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // The positions must match the numbers StateImage returns, since data() uses them as indexes
    // here.
    m_states[0] = QIcon(QStringLiteral(":/states/error.svg"));
    m_states[1] = QIcon(QStringLiteral(":/states/waiting.svg"));
    m_states[2] = QIcon(QStringLiteral(":/states/loading.svg"));
    m_states[3] = QIcon(QStringLiteral(":/states/done.svg"));
    m_states[4] = QIcon(QStringLiteral(":/states/broken.svg"));
}

int URLTreeModel::NodeOf(const CURLItem* record) const
{
    if (!record)
        return -1;
    // TreeItem alone proves nothing, as a removed record keeps its old number. The node must still
    // point back to this record, otherwise the record counts as not in the tree.
    const int node = record->TreeItem;
    return node >= 0 && size_t(node) < m_nodes.size() && m_nodes[size_t(node)].record == record ? node : -1;
}

const std::vector<int>& URLTreeModel::ChildrenOf(int node) const
{
    // The result is a reference, so a node without children needs an empty list that outlives the
    // call; looking it up this way adds no entry to m_children.
    static const std::vector<int> none;
    if (node < 0)
        return m_roots;
    const auto children = m_children.find(node);
    return children == m_children.end() ? none : children->second;
}

int URLTreeModel::ParentNodeFor(const CURLItem& record) const
{
    // A parent that has no node gives -1 as well, which puts the record at the top level.
    return record.Parent ? NodeOf(record.Parent) : -1;
}

int URLTreeModel::AddNode(CURLItem* record, int parent)
{
    std::vector<int>& siblings = ChildrenOf(parent);
    const int number = int(m_nodes.size());
    // The row is the sibling count before the record joins: with two children already there, the
    // new one gets row 2.
    m_nodes.push_back({record, parent, int(siblings.size())});
    siblings.push_back(number);
    record->TreeItem = number;
    return number;
}

void URLTreeModel::Rebuild(CQueryItem* search, const std::function<void()>& step)
{
    beginResetModel();
    m_nodes.clear();
    m_roots.clear();
    m_children.clear();
    if (search) {
        // Handles left from an earlier tree must not be taken for this one's.
        for (auto& record : search->URLItems)
            record->TreeItem = -1;
        m_nodes.reserve(search->URLItems.size());
        for (auto& record : search->URLItems) {
            // Runs before each record while the reset is still open, when the tree holds only the
            // records added so far.
            if (step)
                step();
            AddNode(record.get(), ParentNodeFor(*record));
        }
    }
    endResetModel();
}

void URLTreeModel::Insert(CQueryItem::URLList::iterator from, CQueryItem::URLList::iterator end)
{
    // Consecutive records under the same parent go in as one block.
    while (from != end) {
        const int parent = ParentNodeFor(**from);
        auto last = from;
        size_t count = 0;
        while (last != end && ParentNodeFor(**last) == parent) {
            ++last;
            ++count;
        }
        // Qt wants the last row inclusive: two records joining three children take rows 3 to 4.
        // The run holds at least the record it started from, so the range is never empty.
        const int first = int(ChildrenOf(parent).size());
        beginInsertRows(IndexOfNode(parent), first, first + int(count) - 1);
        for (; from != last; ++from)
            AddNode(from->get(), parent);
        endInsertRows();
    }
}

void URLTreeModel::RecordChanged(const CURLItem* record)
{
    const int node = NodeOf(record);
    if (node < 0)
        return;
    // A record found again through a shorter path has a new parent: its item moves under it. An
    // item at the top whose record names a parent had none to go under when it was added (a file
    // with the parent later in the list): it stays where the document's subtree rules expect it.
    const int parent = ParentNodeFor(*record);
    const int shownUnder = m_nodes[size_t(node)].parent;
    if (parent != shownUnder && shownUnder >= 0)
        MoveNode(node, parent);
    // Made after a possible move, because an index carries the row and the old one would be out of
    // date.
    const QModelIndex index = IndexOfNode(node);
    Q_EMIT dataChanged(index, index);
}

void URLTreeModel::MoveNode(int node, int parent)
{
    const int oldParent = m_nodes[size_t(node)].parent;
    const int row = m_nodes[size_t(node)].row;
    // Qt counts the destination before the move, and the node goes after the new parent's last
    // child. This holds because the caller moves a node only when the parent differs.
    const int newRow = int(ChildrenOf(parent).size());
    beginMoveRows(IndexOfNode(oldParent), row, row, IndexOfNode(parent), newRow);
    std::vector<int>& siblings = ChildrenOf(oldParent);
    siblings.erase(siblings.begin() + row);
    // Siblings below the gap move up by one: after row 1 of four leaves, the nodes at 2 and 3
    // become 1 and 2.
    for (size_t i = size_t(row); i < siblings.size(); ++i)
        m_nodes[size_t(siblings[i])].row = int(i);
    m_nodes[size_t(node)].parent = parent;
    m_nodes[size_t(node)].row = int(ChildrenOf(parent).size());
    ChildrenOf(parent).push_back(node);
    endMoveRows();
}

std::vector<CURLItem*> URLTreeModel::RemoveSubtree(const QModelIndex& index)
{
    std::vector<CURLItem*> removed;
    const int top = NodeOf(RecordAt(index));
    if (top < 0)
        return removed;
    const int parent = m_nodes[size_t(top)].parent;
    const int row = m_nodes[size_t(top)].row;
    // Announcing the top row is enough; Qt treats everything beneath it as removed too.
    beginRemoveRows(IndexOfNode(parent), row, row);
    // Depth first, children before their parent, without recursion: trees can be deep.
    std::vector<std::pair<int, size_t>> stack{{top, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const std::vector<int>& children = std::as_const(*this).ChildrenOf(node); // a leaf gets no list
        if (next < children.size()) {
            // next must advance before the push: emplace_back can reallocate the stack and leave
            // node and next dangling, so the loop fetches them again. For A with children B and C
            // the result is B, C, A.
            const int child = children[next++];
            stack.emplace_back(child, 0);
            continue;
        }
        Node& done = m_nodes[size_t(node)];
        removed.push_back(done.record);
        // The node is emptied rather than erased, since erasing would shift the numbers of all
        // later nodes. The record itself is not deleted but handed to the caller.
        done.record = nullptr;
        m_children.erase(node);
        stack.pop_back();
    }
    std::vector<int>& siblings = ChildrenOf(parent);
    siblings.erase(siblings.begin() + row);
    for (size_t i = size_t(row); i < siblings.size(); ++i)
        m_nodes[size_t(siblings[i])].row = int(i);
    endRemoveRows();
    return removed;
}

QModelIndex URLTreeModel::IndexOfNode(int node) const
{
    return node < 0 ? QModelIndex() : createIndex(m_nodes[size_t(node)].row, 0, quintptr(node));
}

QModelIndex URLTreeModel::IndexOf(const CURLItem* record) const
{
    return IndexOfNode(NodeOf(record));
}

CURLItem* URLTreeModel::RecordAt(const QModelIndex& index) const
{
    // Indexes of other models and numbers beyond the current nodes give null, and so does a node
    // emptied by RemoveSubtree.
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
        return nullptr;
    return m_nodes[size_t(index.internalId())].record;
}

QModelIndex URLTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const int parentNode = parent.isValid() ? int(parent.internalId()) : -1;
    const std::vector<int>& children = ChildrenOf(parentNode);
    return size_t(row) < children.size() ? createIndex(row, 0, quintptr(children[size_t(row)])) : QModelIndex();
}

QModelIndex URLTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // A top-level node has parent -1, which becomes the invalid index Qt expects for the root.
    return IndexOfNode(m_nodes[size_t(child.internalId())].parent);
}

int URLTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children. The invalid root index has column -1 and so passes this test.
    if (parent.column() > 0)
        return 0;
    return int(ChildrenOf(parent.isValid() ? int(parent.internalId()) : -1).size());
}

int URLTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QString URLTreeModel::ItemText(const CURLItem& record)
{
    if (record.State == URLState::Loading)
        return QStringLiteral("Loading ") + CellText(record.URL) + QStringLiteral("...");
    return CellText(record.URL);
}

QVariant URLTreeModel::data(const QModelIndex& index, int role) const
{
    const CURLItem* record = RecordAt(index);
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ItemText(*record);
    case Qt::DecorationRole:
        return m_states[StateImage(*record)];
    case Qt::ToolTipRole: {
        // With no callback set, https counts as not allowed; otherwise it is asked for each
        // tooltip, so a changed setting takes effect at once.
        const std::string problem = RecordStatusText::ProblemText(*record, m_httpsAllowed && m_httpsAllowed());
        return problem.empty() ? QVariant() : QVariant(QString::fromStdString(problem));
    }
    case Qt::FontRole:
        if (record->State == URLState::Loading) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}
