#pragma once

#include "records/CURLItem.h"
#include "records/SearchLinks.h"

#include <ctime>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <string>

// What one walk over a search's records counts: the records, those in URLState::Done (pages and
// checked records apart) and the sum of Length.
struct RecordCounts {
    int64_t records = 0;
    int64_t visited = 0;
    int64_t checked = 0;
    int64_t bytes = 0;
};

// One search: its name, start URL and limits, and every URL record it found, in creation order.
// The search owns its records; positions in URLItems stay valid while their record stays.
struct CQueryItem {
    using URLList = std::list<std::unique_ptr<CURLItem>>;

    int32_t ID = 0;
    std::string Name;
    std::string URL;
    URLList URLItems;
    SearchLinks Links; // the links its fetched pages hold to its records
    std::time_t StartTime = 0;
    std::time_t EndTime = 0;
    int32_t MaxDepthLevel = 2;
    int32_t MaxPages = 0;  // 0 or less: no limit
    int32_t MaxKBytes = 0; // 0 or less: no limit

    // The largest record ID; a search whose last record has it takes no more records.
    static constexpr int32_t LastURLID = std::numeric_limits<int32_t>::max();

    // The ID the next record gets: the last record's ID plus 1, or 0 for an empty list. None when
    // the last record has the largest ID, so that no ID wraps round to a number already used.
    std::optional<int32_t> NextURLID() const
    {
        if (URLItems.empty())
            return 0;
        const int32_t last = URLItems.back()->ID;
        return last == LastURLID ? std::nullopt : std::optional<int32_t>(last + 1);
    }

    // Records in URLState::Done.
    int32_t PagesVisited() const;
    // Sum of Length over all records, in 64 bits so large searches cannot overflow.
    int64_t DownloadedBytes() const;
    RecordCounts Counts() const;
    // DownloadedBytes() / 1024, truncated.
    int64_t DownloadedKBytes() const { return DownloadedBytes() / 1024; }
};
