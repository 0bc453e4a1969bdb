#pragma once

#include "records/CQueryItem.h"
#include "records/SearchList.h"
#include "records/URLText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// The crawl's lookups over one search's records, kept beside the record list so that a link costs
// the same whatever the number of records: the first record with a URL (letter case ignored), the
// first record with an ID, the number of counted records of a host, and the pages-visited and
// downloaded-bytes figures.
// The answers are exactly those of a walk over the list.
//
// Records are appended through Appended, moved to the end through MovedToEnd, and their State and
// Length changed through SetState and SetLength. Anything else that changes the list (loading, removing records,
// another search becoming active) makes the index stale: Describes then answers false and the owner rebuilds it.
class URLRecordIndex
{
public:
    // Indexes every record of search, in list order; null indexes nothing.
    void Rebuild(CQueryItem* search);
    // Forgets everything; Describes answers false until the next Rebuild.
    void Invalidate();
    // The index was built for this search and its list has the length the index knows. Checked
    // before any lookup, so a list shortened behind the index's back is never read.
    bool Describes(const CQueryItem* search) const;

    // The first record, in list order, whose URL equals url ignoring letter case.
    std::optional<URLPosition> Find(std::string_view url) const;
    // The first record, in list order, with this ID.
    std::optional<URLPosition> FindID(int32_t id) const;
    // Records with a State other than None whose URL begins with hostPrefix at a host boundary
    // (BeginsWithHostPrefix). hostPrefix is a GetHostPrefix result.
    int64_t HostCount(std::string_view hostPrefix) const;

    // The record at position was appended to the search's list.
    void Appended(URLPosition position);
    // The record at position, indexed under oldID, now stands at the end of the search's list with
    // the ID it has now.
    void MovedToEnd(URLPosition position, int32_t oldID);
    // Record a stands before record b in the list; false when either is not indexed.
    bool Precedes(const CURLItem& a, const CURLItem& b) const;
    // Change a record of the indexed search, keeping the figures in step.
    void SetState(CURLItem& item, URLState state);
    void SetLength(CURLItem& item, int32_t length);

    // Records in URLState::Done, pages and checked ones apart, and the sum of Length over all
    // records. A record's Checked must not change while it is indexed.
    int32_t PagesVisited() const { return m_visited; }
    int32_t Checked() const { return m_checked; }
    int64_t DownloadedBytes() const { return m_bytes; }

    // Calls visit with every text a host prefix may take that url begins with at a host boundary,
    // shortest first: each prefix ending before a '/', '?' or '#', or at the end, that holds no
    // '/' after its first "//". Only prefixes up to maxLength bytes are given.
    template <class Visit> static void ForEachHostPrefix(std::string_view url, size_t maxLength, Visit visit);

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using HostCounts = std::unordered_map<std::string, int64_t, TextHash, std::equal_to<>>;
    struct NoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return HashNoCase(text); }
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }
    };
    using RecordsByURL = std::unordered_map<std::string, URLPosition, NoCaseHash, NoCaseEqual>;

    void Add(URLPosition position);
    void AddID(URLPosition position);
    void CountHost(const CURLItem& item, int64_t delta);

    CQueryItem* m_search = nullptr;
    size_t m_count = 0;
    RecordsByURL m_byURL;                            // URL, letter case ignored -> first record
    std::unordered_map<int32_t, URLPosition> m_byID; // ID -> first record
    std::unordered_set<int32_t> m_sharedIDs;         // IDs more than one record had (a damaged file)
    HostCounts m_hostCounts;
    std::unordered_map<const CURLItem*, uint64_t> m_order; // grows along the list
    uint64_t m_nextOrder = 0;
    int32_t m_visited = 0;
    int32_t m_checked = 0;
    int64_t m_bytes = 0;
};

template <class Visit> void URLRecordIndex::ForEachHostPrefix(std::string_view url, size_t maxLength, Visit visit)
{
    constexpr auto npos = std::string_view::npos;
    const size_t slashes = url.find("//");
    size_t end = url.size();
    if (slashes != npos)
        end = std::min(end, url.find('/', slashes + 2)); // a host prefix holds no '/' after "//"
    end = std::min(end, maxLength);
    for (size_t k = 1; k <= end; ++k) {
        if (k == url.size() || IsHostBoundary(url[k]))
            visit(url.substr(0, k));
    }
}
