#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct CQueryItem;
struct CURLItem;

// A search at a glance: its records counted by how their fetch ended, by link level and by the
// answer's media type; the response times; the records that failed with the number of pages that
// link to them. One pass over the records plus a selection for the percentiles, so it stays linear
// for a search of a million records. It copies what it shows, so it outlives edits of the records.
class SiteSummary
{
public:
    // How a record's fetch ended. Every record is in exactly one class; a redirect that ended
    // broken counts as broken, so that the broken classes are the records the program calls broken.
    enum class StatusClass : int {
        Success,     // 2xx
        Redirect,    // 3xx, or a redirect followed to a page that answered
        ClientError, // 4xx
        ServerError, // 5xx, or any higher status
        NoAnswer,    // failed with an error: no status to show
        NotFetched,  // waiting, loading, cancelled or never queued
        Other,       // answered with a status outside 200 to 599, or none stored (older files)
    };
    static constexpr int StatusClassCount = 7;
    static StatusClass ClassOf(const CURLItem& record);
    // "2xx", "3xx", "4xx", "5xx", "No answer", "Not yet fetched", "Other".
    static const char* ClassName(StatusClass statusClass);

    struct DepthCount {
        int32_t depth = 0;
        int64_t records = 0;
    };
    struct TypeCount {
        std::string type; // "" for answers without a media type
        int64_t records = 0;
    };
    struct TimedPage {
        int32_t id = 0;
        std::string url;
        int32_t ms = 0;
    };
    struct FailedRecord {
        int32_t id = 0;
        std::string url;
        int32_t status = 0;
        int32_t code = 0;
        std::string meaning; // "404 Not Found", or what went wrong
        int64_t linkingPages = 0;
    };

    static constexpr size_t SlowestCount = 10;

    static SiteSummary Of(const CQueryItem& search);

    // For each failed record's ID, the number of distinct pages of the search that link to it, from
    // the links the search keeps.
    static std::unordered_map<int32_t, int64_t> CountLinkingPages(const CQueryItem& search,
                                                                  const std::unordered_set<int32_t>& targets);

    int64_t records = 0;
    std::array<int64_t, StatusClassCount> byClass{};
    std::vector<DepthCount> byDepth;  // ascending depth, only depths that have records
    std::vector<TypeCount> byType;    // answered records, most frequent first, then by type
    int64_t timedPages = 0;           // records with a response time
    double medianMs = 0;              // the mean of the two middle times for an even count; 0 when none
    int32_t p90Ms = 0;                // nearest rank: the least time that at least 90% of the times do not exceed
    std::vector<TimedPage> slowest;   // up to SlowestCount, slowest first; ties in list order
    std::vector<FailedRecord> failed; // most linked first, then in list order

    int64_t Count(StatusClass statusClass) const { return byClass[size_t(statusClass)]; }
};
