#pragma once

#include <cstdint>

struct CURLItem;

// The kind of problem the display filter shows records of. The settings store keeps the number, so
// the order is fixed: 1 is what the filter's earlier "only failed" switch stored as on.
enum class RecordProblem : int32_t {
    All = 0,            // no problem rule
    Broken = 1,         // answered with a broken-link status (4xx, 5xx)
    NoAnswer = 2,       // fetched without an answer: an error other than a cancel by Stop
    Redirects = 3,      // the fetch followed a redirect
    MissingTitle = 4,   // an HTML page without a title
    DuplicateTitle = 5, // an HTML page with the title of another page of its search
    MissingDescription = 6,
};

inline constexpr int32_t LastRecordProblem = int32_t(RecordProblem::MissingDescription);

namespace RecordProblems
{

// An HTML page fetched with status 200: the records whose titles and descriptions are looked at.
// Records read from files written before the media type was kept count when a body was kept.
bool IsPage(const CURLItem& item);

// Whether the record has the problem (every record has All). For a duplicate title only whether it
// is a page with a title: the display filter counts the titles of the search's pages.
bool HasOwnProblem(RecordProblem problem, const CURLItem& item);

} // namespace RecordProblems
