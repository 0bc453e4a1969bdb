#pragma once

#include "records/SearchList.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Attaches stored rows, in file order, the way both readers do: a record row goes to the first
// search with its Query_ID, and its parent is the first record of that search, among those already
// read, with its Parent_ID. The previous row's search and parent are tried first, and first-match
// indexes stand in for walking the lists, so grouped or not, loading stays linear.
class Prompter;

class StoredListLoader
{
public:
    explicit StoredListLoader(SearchList& searches) : m_searches(searches) {}

    void AddSearch(std::unique_ptr<CQueryItem> search);

    // The first search with that ID; null when there is none.
    CQueryItem* FindSearch(int32_t queryID);
    // Null for -1, for no value and for an ID that no earlier record of the search has.
    CURLItem* FindParent(const CQueryItem& search, std::optional<int32_t> parentID);
    void AddItem(CQueryItem& search, std::unique_ptr<CURLItem> item);
    // After the records: a stored link stays when its search has both records, neither deleted.
    void AddLink(int32_t queryID, int32_t from, int32_t to, std::string_view text);
    // Reads the folder's link list into the searches read so far.
    void LoadLinks(const std::string& directory, Prompter& prompter);

private:
    // The first record of a search for each ID: record IDs are mostly 0, 1, 2, ..., so small
    // non-negative IDs go to a vector and the rest to a map.
    struct ItemIndex {
        std::vector<CURLItem*> dense;
        std::unordered_map<int32_t, CURLItem*> sparse;

        CURLItem* Find(int32_t id) const;
        void Add(CURLItem* item, size_t itemCount);
    };
    ItemIndex& IndexOf(const CQueryItem& search);

    SearchList& m_searches;
    std::unordered_map<int32_t, CQueryItem*> m_searchByID;
    std::unordered_map<const CQueryItem*, ItemIndex> m_itemsByID;
    const CQueryItem* m_indexedSearch = nullptr;
    ItemIndex* m_index = nullptr;
    CQueryItem* m_previousSearch = nullptr;
    CURLItem* m_previousParent = nullptr;
    int32_t m_previousParentID = 0; // kept beside the pointer: reading it from the record costs a cache miss
};
