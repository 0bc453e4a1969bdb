#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One link of a search: the page that holds it, the record it leads to, and its text.
struct SearchLink {
    int32_t From = 0;
    int32_t To = 0;
    int32_t TextIndex = 0; // into SearchLinks' texts
};

// Every link a search's fetched pages hold to the search's own records, one per (page, target)
// with the first text the page gave it. Kept compact for crawls of millions of links: twelve bytes
// a link, each distinct text stored once, the number of links to each record kept beside.
class SearchLinks
{
public:
    // The page's links are read afresh: those it held before (a page fetched again) go.
    void StartPage(int32_t from);
    // Adds a link unless the page already holds one to that target or it leads to the page itself;
    // false when not added. Pages are added one after the other: a page's links come together. The
    // text is cut as a record's texts are.
    bool Add(int32_t from, int32_t to, std::string_view text);

    // Drops every link from or to those records.
    void RemoveRecords(const std::unordered_set<int32_t>& ids);
    // Keeps only the links whose page and target are both records the search still has.
    void KeepOnly(const std::function<bool(int32_t)>& has);
    // A record took a new ID: its links follow it.
    void Renumber(int32_t oldID, int32_t newID);
    void Clear();

    const std::vector<SearchLink>& All() const { return m_links; }
    size_t Count() const { return m_links.size(); }
    std::string_view Text(const SearchLink& link) const;
    // The links to that record, in the order they were found.
    std::vector<SearchLink> LinksTo(int32_t to) const;
    int32_t InlinkCount(int32_t to) const;
    // The memory the links and their texts hold, for measuring.
    size_t MemoryBytes() const;

private:
    struct RecordLinks {
        int32_t inlinks = 0;
        int32_t outlinks = 0;
    };
    int32_t TextIndexOf(std::string_view text);
    void RemoveIf(auto drop);
    void Recount();

    std::vector<SearchLink> m_links;
    std::string m_textBytes;          // every distinct text, one after the other
    std::vector<uint64_t> m_textEnds; // where text i ends in m_textBytes
    std::unordered_multimap<size_t, int32_t> m_textByHash;
    std::unordered_map<int32_t, RecordLinks> m_records; // records a link leads to or starts from
    // The page being added and the targets it has given, so that each target is kept once.
    int32_t m_pageFrom = -1;
    std::unordered_set<int32_t> m_pageTargets;
};
