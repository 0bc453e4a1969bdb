/*
 * Joins a search's links with their records: it indexes the records by ID, then walks the links in
 * stored order and keeps those that pass the choice. The rows borrow from the search and own
 * nothing.
 */
#include "records/LinkRows.h"

#include "records/RecordStatusText.h"

#include <unordered_map>

std::vector<LinkRow> LinkRowsOf(const CQueryItem& search, LinkRowChoice choice)
{
    std::vector<LinkRow> rows;
    if (choice.to && search.Links.InlinkCount(choice.to->ID) == 0)
        return rows;
    // The first record with each ID, as the loaders attach them.
    std::unordered_map<int32_t, const CURLItem*> byID;
    byID.reserve(search.URLItems.size());
    for (const auto& item : search.URLItems)
        byID.try_emplace(item->ID, item.get());
    for (const SearchLink& link : search.Links.All()) {
        if (choice.to && link.To != choice.to->ID)
            continue;
        const auto page = byID.find(link.From);
        const auto target = byID.find(link.To);
        // A link with an end the search holds no record for gives no row.
        if (page == byID.end() || target == byID.end())
            continue;
        if (choice.brokenOnly && !RecordStatusText::HasFailed(*target->second))
            continue;
        // The text is a view into the links' storage, so adding links may invalidate it.
        rows.push_back({page->second, search.Links.Text(link), target->second});
    }
    return rows;
}
