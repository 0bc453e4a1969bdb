#include "store/StoredListLoader.h"

void StoredListLoader::AddSearch(std::unique_ptr<CQueryItem> search)
{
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
    if (m_previousParent && m_previousParent->ID == *parentID)
        return m_previousParent;
    if (*parentID == -1)
        return nullptr;
    const auto index = m_itemsByID.find(&search);
    if (index == m_itemsByID.end())
        return nullptr;
    const auto at = index->second.find(*parentID);
    if (at == index->second.end())
        return nullptr;
    m_previousParent = at->second;
    return m_previousParent;
}

void StoredListLoader::AddItem(CQueryItem& search, std::unique_ptr<CURLItem> item)
{
    m_itemsByID[&search].try_emplace(item->ID, item.get());
    search.URLItems.push_back(std::move(item));
}
