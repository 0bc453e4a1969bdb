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
        uint32_t pageMark = 0; // equals m_pageMark when the page being added links here
    };
    int32_t TextIndexOf(std::string_view text);
    void GrowTextSlots();
    // The record's figures, made when missing; null for none.
    RecordLinks& Record(int32_t id);
    const RecordLinks* FindRecord(int32_t id) const;
    void NextPage(int32_t from);
    void RemoveIf(auto drop);
    void Recount();

    std::vector<SearchLink> m_links;
    std::string m_textBytes;            // every distinct text, one after the other
    std::vector<uint64_t> m_textEnds;   // where text i ends in m_textBytes
    std::vector<uint32_t> m_textHashes; // text i's hash
    std::vector<int32_t> m_textSlots;   // open addressing over the texts; -1 is free
    // Records a link leads to or starts from. IDs are handed out one after the other, so most
    // stand in a vector; an ID far from the others (a file edited by hand) goes to the map.
    std::vector<RecordLinks> m_denseRecords;
    std::unordered_map<int32_t, RecordLinks> m_sparseRecords;
    // The page being added; its targets carry its mark, so that each target is kept once.
    int32_t m_pageFrom = -1;
    uint32_t m_pageMark = 0;
};
