/*
 * Rebuilds searches, their records and links from stored rows by turning IDs into pointers.
 * Searches go in first, then records, then links, since each stage looks up what the earlier ones
 * indexed. The search list owns the objects, while the indexes and the remembered last matches
 * hold bare pointers into them, so nothing may be removed while loading.
 */
#include "store/StoredListLoader.h"

#include "store/LinkListReader.h"

void StoredListLoader::AddSearch(std::unique_ptr<CQueryItem> search)
{
    // Must precede the move, which empties the pointer; a repeated ID keeps its first search.
    m_searchByID.try_emplace(search->ID, search.get());
    m_searches.push_back(std::move(search));
}

CQueryItem* StoredListLoader::FindSearch(int32_t queryID)
{
    CQueryItem* found = nullptr;
    if (m_previousSearch && m_previousSearch->ID == queryID) {
        found = m_previousSearch;
    } else {
        const auto at = m_searchByID.find(queryID);
        found = at == m_searchByID.end() ? nullptr : at->second;
    }
    // Record IDs repeat between searches, so a remembered parent is dropped when the search
    // changes.
    if (found && found != m_previousSearch) {
        m_previousSearch = found;
        m_previousParent = nullptr;
    }
    return found;
}

CURLItem* StoredListLoader::FindParent(const CQueryItem& search, std::optional<int32_t> parentID)
{
    if (!parentID)
        return nullptr;
    // Compares the ID alone, so FindSearch must have selected this search beforehand.
    if (m_previousParent && m_previousParentID == *parentID)
        return m_previousParent;
    if (*parentID == -1)
        return nullptr;
    CURLItem* parent = IndexOf(search).Find(*parentID);
    // A miss is not remembered: a later row may still add that ID.
    if (parent) {
        m_previousParent = parent;
        m_previousParentID = *parentID;
    }
    return parent;
}

void StoredListLoader::AddItem(CQueryItem& search, std::unique_ptr<CURLItem> item)
{
    IndexOf(search).Add(item.get(), search.URLItems.size());
    search.URLItems.push_back(std::move(item));
}

StoredListLoader::ItemIndex& StoredListLoader::IndexOf(const CQueryItem& search)
{
    if (m_indexedSearch != &search) {
        // Growth of an unordered_map does not move its elements, so the kept pointer stays valid.
        m_index = &m_itemsByID[&search];
        m_indexedSearch = &search;
    }
    return *m_index;
}

CURLItem* StoredListLoader::ItemIndex::Find(int32_t id) const
{
    // An empty slot falls through to the map, which may hold an ID stored before the vector
    // reached it.
    if (id >= 0 && size_t(id) < dense.size() && dense[size_t(id)])
        return dense[size_t(id)];
    if (sparse.empty())
        return nullptr;
    const auto at = sparse.find(id);
    return at == sparse.end() ? nullptr : at->second;
}

void StoredListLoader::ItemIndex::Add(CURLItem* item, size_t itemCount)
{
    // With no records yet, IDs up to 1024 fit the vector; 5000 goes to the map until the search
    // has 1988 records.
    const int32_t id = item->ID;
    // The vector grows only while IDs stay within reach of the record count.
    if (id >= 0 && size_t(id) <= 2 * itemCount + 1024) {
        if (size_t(id) >= dense.size())
            dense.resize(size_t(id) + 1, nullptr);
        // An ID stored in the map before the vector reached it keeps its first record there.
        if (!dense[size_t(id)] && (sparse.empty() || !sparse.contains(id)))
            dense[size_t(id)] = item;
        return;
    }
    sparse.try_emplace(id, item);
}

void StoredListLoader::AddLink(int32_t queryID, int32_t from, int32_t to, std::string_view text)
{
    CQueryItem* search = FindSearch(queryID);
    if (!search)
        return;
    const ItemIndex& index = IndexOf(*search);
    const CURLItem* page = index.Find(from);
    const CURLItem* target = index.Find(to);
    if (!page || !target || page->Deleted != 0 || target->Deleted != 0)
        return;
    search->Links.Add(from, to, text);
}

void StoredListLoader::LoadLinks(const std::string& directory, Prompter& prompter)
{
    LinkListReader::Read(directory, prompter, [this](int32_t queryID, int32_t from, int32_t to, std::string_view text) {
        AddLink(queryID, from, to, text);
    });
}
