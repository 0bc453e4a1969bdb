/*
 * Builds the summary in one pass over the search's records, then orders and selects from what the
 * pass gathered. ClassOf decides which records count as answered, and so which feed the type
 * counts and response times. Linking pages are filled in last, because the set of failed IDs is
 * complete only after the pass.
 */
#include "store/SiteSummary.h"

#include "records/CQueryItem.h"
#include "records/RecordStatusText.h"

#include <algorithm>
#include <map>

// The order of the tests makes the classes exclusive. A redirect that ended in 404 is caught as
// ClientError before the redirect test, while one that ended in 200 is a Redirect and never
// reaches Success.
SiteSummary::StatusClass SiteSummary::ClassOf(const CURLItem& record)
{
    if (RecordStatusText::IsBrokenLink(record))
        return record.Status >= 500 ? StatusClass::ServerError : StatusClass::ClientError;
    if (RecordStatusText::HasFailed(record))
        return StatusClass::NoAnswer;
    if (record.State != URLState::Done || record.Code != URLCode::Ok)
        return StatusClass::NotFetched;
    if (record.Redirect != 0 || (record.Status >= 300 && record.Status < 400))
        return StatusClass::Redirect;
    if (record.Status >= 200 && record.Status < 300)
        return StatusClass::Success;
    return StatusClass::Other;
}

const char* SiteSummary::ClassName(StatusClass statusClass)
{
    switch (statusClass) {
    case StatusClass::Success:
        return "2xx";
    case StatusClass::Redirect:
        return "3xx";
    case StatusClass::ClientError:
        return "4xx";
    case StatusClass::ServerError:
        return "5xx";
    case StatusClass::NoAnswer:
        return "No answer";
    case StatusClass::NotFetched:
        return "Not yet fetched";
    case StatusClass::Other:
        break;
    }
    return "Other";
}

// Targets that no page links to get no entry, so a caller must read a missing ID as zero.
std::unordered_map<int32_t, int64_t> SiteSummary::CountLinkingPages(const CQueryItem& search,
                                                                    const std::unordered_set<int32_t>& targets)
{
    std::unordered_map<int32_t, int64_t> counts;
    for (const int32_t id : targets) {
        if (const int32_t pages = search.Links.InlinkCount(id); pages > 0)
            counts[id] = pages;
    }
    return counts;
}

SiteSummary SiteSummary::Of(const CQueryItem& search)
{
    SiteSummary summary;
    // An ordered map, so that byDepth comes out in ascending depth without a sort.
    std::map<int32_t, int64_t> depths;
    std::unordered_map<std::string, int64_t> types;
    std::vector<int32_t> times;
    struct Timed {
        int32_t ms;
        size_t position; // in list order, which breaks ties
        const CURLItem* record;
    };
    std::vector<Timed> timed;
    std::unordered_set<int32_t> failedIds;
    size_t position = 0;
    for (const auto& pointer : search.URLItems) {
        const CURLItem& record = *pointer;
        const StatusClass statusClass = ClassOf(record);
        ++summary.byClass[size_t(statusClass)];
        ++depths[record.DepthLevel];
        const bool answered = statusClass != StatusClass::NoAnswer && statusClass != StatusClass::NotFetched;
        // Broken pages count as answered: a 404 has a media type and a response time like a 200.
        if (answered)
            ++types[record.ContentType];
        if (answered && record.ResponseMs > 0) {
            times.push_back(record.ResponseMs);
            timed.push_back({record.ResponseMs, position, &record});
        }
        if (RecordStatusText::HasFailed(record)) {
            summary.failed.push_back({record.ID, record.URL, record.Status, int32_t(record.Code),
                                      RecordStatusText::FailureMeaning(record), 0});
            failedIds.insert(record.ID);
        }
        ++position;
    }
    summary.records = int64_t(search.URLItems.size());

    for (const auto& [depth, count] : depths)
        summary.byDepth.push_back({depth, count});
    for (auto& [type, count] : types)
        summary.byType.push_back({type, count});
    // The hash map yields types in no fixed order; the tie rule by name keeps the result the same
    // from run to run.
    std::sort(summary.byType.begin(), summary.byType.end(), [](const TypeCount& a, const TypeCount& b) {
        return a.records != b.records ? a.records > b.records : a.type < b.type;
    });

    summary.timedPages = int64_t(times.size());
    // Without times the percentiles keep their zeros, and the rank below would point before the
    // start.
    if (!times.empty()) {
        const size_t n = times.size();
        const auto middle = times.begin() + ptrdiff_t(n / 2);
        std::nth_element(times.begin(), middle, times.end());
        summary.medianMs = *middle;
        // nth_element leaves the smaller half in front of middle, so its largest value is the
        // other middle time. For 10, 20, 30, 40 middle is 30, the largest before it 20, and the
        // median 25.
        if (n % 2 == 0)
            summary.medianMs = (double(*std::max_element(times.begin(), middle)) + *middle) / 2;
        // Nearest rank: the ceil(0.9 n)-th smallest time.
        const auto rank = times.begin() + ptrdiff_t((9 * n + 9) / 10 - 1);
        // The integer form rounds up: 10 times give 99 / 10 = 9, the ninth smallest, and a single
        // time gives 18 / 10 = 1, the first. This selection reorders times again, which is
        // harmless because the median is already copied.
        std::nth_element(times.begin(), rank, times.end());
        summary.p90Ms = *rank;

        const size_t kept = std::min(SlowestCount, timed.size());
        // partial_sort is not stable, hence the stored position as tie-breaker; only the kept
        // entries need to be in order.
        std::partial_sort(
            timed.begin(), timed.begin() + ptrdiff_t(kept), timed.end(),
            [](const Timed& a, const Timed& b) { return a.ms != b.ms ? a.ms > b.ms : a.position < b.position; });
        for (size_t i = 0; i < kept; ++i)
            summary.slowest.push_back({timed[i].record->ID, timed[i].record->URL, timed[i].ms});
    }

    const auto linking = CountLinkingPages(search, failedIds);
    for (FailedRecord& record : summary.failed) {
        const auto found = linking.find(record.id);
        record.linkingPages = found == linking.end() ? 0 : found->second;
    }
    // The failed records were added in list order, and the stable sort keeps that order among
    // equal counts.
    std::stable_sort(summary.failed.begin(), summary.failed.end(),
                     [](const FailedRecord& a, const FailedRecord& b) { return a.linkingPages > b.linkingPages; });
    return summary;
}
