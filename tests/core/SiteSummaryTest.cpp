/*
 * Checks the figures a SiteSummary gives for a search: status classes, depths, types, failed
 * records, response times and the slowest pages. Each test describes its records as short Record
 * values, SearchOf turns them into a search with parents and links, and SiteSummary::Of computes
 * everything from that search in one call. A record's parent is given as a position in the test's
 * list, while the results name records by ID, which is the position plus 10.
 */
#include "store/SiteSummary.h"

#include "records/CQueryItem.h"

#include <gtest/gtest.h>

namespace
{

using Class = SiteSummary::StatusClass;

// The defaults describe an answered page, so a test names only what differs. Designated
// initializers must follow the order of declaration, so moving a field breaks the tests that name
// it.
struct Record {
    URLState state = URLState::Done;
    URLCode code = URLCode::Ok;
    int32_t status = 200;
    int32_t redirect = 0;
    int32_t depth = 0;
    std::string type = "text/html";
    int32_t ms = 0;
    int parent = -1; // position of the record it was found on
};

// Records get IDs 10, 11, ... so that an ID is never mistaken for a position.
CQueryItem SearchOf(const std::vector<Record>& records)
{
    CQueryItem search;
    // Plain pointers by position. They stay valid when the unique_ptr moves into the list, because
    // the record itself does not move.
    std::vector<CURLItem*> made;
    for (const Record& r : records) {
        auto item = std::make_unique<CURLItem>();
        item->ID = int32_t(10 + made.size());
        item->URL = "http://127.0.0.1/p" + std::to_string(made.size());
        item->State = r.state;
        item->Code = r.code;
        item->Status = r.status;
        item->Redirect = r.redirect;
        item->DepthLevel = r.depth;
        item->ContentType = r.type;
        item->ResponseMs = r.ms;
        // A parent must stand earlier in the list than its children: a later position is not in
        // made yet.
        item->Parent = r.parent >= 0 ? made[size_t(r.parent)] : nullptr;
        // The pointer is taken before the move below leaves item empty.
        made.push_back(item.get());
        search.URLItems.push_back(std::move(item));
    }
    // Each page links to the records found on it; its links are kept together, as a crawl keeps them.
    for (const CURLItem* page : made) {
        search.Links.StartPage(page->ID);
        for (const CURLItem* record : made) {
            if (record->Parent == page)
                search.Links.Add(page->ID, record->ID, "");
        }
    }
    return search;
}

TEST(SiteSummaryTest, EachRecordIsInOneStatusClass)
{
    // The cases fix which field wins. A final 404 outranks the redirect before it, but a final 200
    // does not. State and code count before the status: with status 0 a cancelled record is not
    // fetched, a failed connection is no answer, and only a finished record without an error falls
    // to Other.
    struct Case {
        const char* what;
        Record record;
        Class expected;
    } cases[] = {
        {"ok", {.status = 200}, Class::Success},
        {"no content", {.status = 204}, Class::Success},
        {"redirect followed to a page", {.status = 200, .redirect = 301}, Class::Redirect},
        {"redirect not followed", {.status = 304}, Class::Redirect},
        {"not found", {.status = 404}, Class::ClientError},
        {"redirect to a missing page is broken", {.status = 404, .redirect = 302}, Class::ClientError},
        {"server error", {.status = 503}, Class::ServerError},
        {"no connection", {.code = URLCode::CannotConnect, .status = 0}, Class::NoAnswer},
        {"refused by robots.txt", {.code = URLCode::RobotsDisallowed, .status = 0}, Class::NoAnswer},
        {"waiting", {.state = URLState::Waiting, .status = 0}, Class::NotFetched},
        {"loading", {.state = URLState::Loading, .status = 0}, Class::NotFetched},
        {"cancelled", {.code = URLCode::Cancelled, .status = 0}, Class::NotFetched},
        {"never queued", {.state = URLState::None, .status = 0}, Class::NotFetched},
        {"no status stored", {.status = 0}, Class::Other},
        {"informational", {.status = 102}, Class::Other},
    };
    for (const Case& c : cases) {
        const CQueryItem search = SearchOf({c.record});
        EXPECT_EQ(int(SiteSummary::ClassOf(*search.URLItems.front())), int(c.expected)) << c.what;
        const SiteSummary summary = SiteSummary::Of(search);
        // The count must agree with ClassOf, so that the summary and a single record are never
        // classed differently.
        EXPECT_EQ(summary.Count(c.expected), 1) << c.what;
    }
}

TEST(SiteSummaryTest, CountsClassesDepthsTypesAndTheFailedWithTheirLinkingPages)
{
    // The trailing numbers are IDs, while parent is a position: .parent = 5 means the redirected
    // record with ID 15.
    const CQueryItem search = SearchOf({
        {.depth = 0, .type = "text/html", .ms = 5},                                           // 10
        {.depth = 1, .type = "text/html", .ms = 7, .parent = 0},                              // 11
        {.depth = 1, .type = "image/png", .ms = 3, .parent = 0},                              // 12
        {.status = 404, .depth = 1, .type = "text/html", .ms = 2, .parent = 0},               // 13
        {.code = URLCode::NameNotResolved, .status = 0, .depth = 2, .type = "", .parent = 1}, // 14
        {.status = 200, .redirect = 301, .depth = 2, .type = "text/plain", .ms = 4, .parent = 1},
        {.state = URLState::Waiting, .status = 0, .depth = 2, .type = "", .parent = 1}, // 16
        {.status = 500, .depth = 3, .type = "", .ms = 1, .parent = 5},                  // 17
    });
    const SiteSummary summary = SiteSummary::Of(search);

    EXPECT_EQ(summary.records, 8);
    // By ID: 10, 11 and 12 succeeded, 15 is the redirect, 13 the client error, 17 the server
    // error, 14 got no answer and 16 still waits. Together they make the eight records.
    const std::pair<Class, int64_t> classes[] = {
        {Class::Success, 3},  {Class::Redirect, 1},   {Class::ClientError, 1}, {Class::ServerError, 1},
        {Class::NoAnswer, 1}, {Class::NotFetched, 1}, {Class::Other, 0},
    };
    for (const auto& [statusClass, count] : classes)
        EXPECT_EQ(summary.Count(statusClass), count) << SiteSummary::ClassName(statusClass);

    std::vector<std::pair<int32_t, int64_t>> depths;
    for (const auto& d : summary.byDepth)
        depths.emplace_back(d.depth, d.records);
    // Depths come in rising order and count records that were not fetched too: depth 2 holds 14,
    // 15 and 16.
    EXPECT_EQ(depths, (std::vector<std::pair<int32_t, int64_t>>{{0, 1}, {1, 3}, {2, 3}, {3, 1}}));

    // Only answered records have a type; ties go by name.
    std::vector<std::pair<std::string, int64_t>> types;
    for (const auto& t : summary.byType)
        types.emplace_back(t.type, t.records);
    // The 404 of record 13 counts as text/html, since an error page is an answer as well. The one
    // empty type is record 17; 14 and 16 have none either but were not answered. The empty name
    // sorts before "image/png".
    EXPECT_EQ(types, (std::vector<std::pair<std::string, int64_t>>{
                         {"text/html", 3}, {"", 1}, {"image/png", 1}, {"text/plain", 1}}));

    // The broken and the unanswered, none of the waiting; the start page links to nothing that failed here.
    std::vector<std::tuple<int32_t, std::string, int64_t>> failed;
    for (const auto& f : summary.failed)
        failed.emplace_back(f.id, f.meaning, f.linkingPages);
    // Each has one linking page: 13 is linked from 10, 14 from 11 and 17 from 15. The meaning
    // comes from the status where there is one and from the code otherwise.
    EXPECT_EQ(failed,
              (std::vector<std::tuple<int32_t, std::string, int64_t>>{{13, "404 Not Found", 1},
                                                                      {14, "the server name could not be resolved", 1},
                                                                      {17, "500 Internal Server Error", 1}}));
}

TEST(SiteSummaryTest, FailedRecordsWithTheMostLinkingPagesComeFirst)
{
    // A failed start URL has no page linking to it and goes last.
    const CQueryItem search = SearchOf({{.status = 404}, {.status = 410, .parent = 0}});
    const SiteSummary summary = SiteSummary::Of(search);
    ASSERT_EQ(summary.failed.size(), 2u);
    // Record 11 comes second in the list but has a linking page, which puts it before 10.
    EXPECT_EQ(summary.failed[0].id, 11);
    EXPECT_EQ(summary.failed[0].linkingPages, 1);
    EXPECT_EQ(summary.failed[1].id, 10);
    EXPECT_EQ(summary.failed[1].linkingPages, 0);

    // Every page that holds a link counts, not only the one the record was found on.
    CQueryItem linked = SearchOf(
        {{.status = 200}, {.status = 200, .parent = 0}, {.status = 404, .parent = 0}, {.status = 410, .parent = 0}});
    // Page 11 has no links yet, as no record names it as parent, so StartPage takes nothing away
    // here.
    linked.Links.StartPage(11);
    linked.Links.Add(11, 13, "again");
    const SiteSummary counted = SiteSummary::Of(linked);
    ASSERT_EQ(counted.failed.size(), 2u);
    // 13 is linked from 10 and now from 11 as well, so it passes 12, which stands before it in the
    // list.
    EXPECT_EQ(counted.failed[0].id, 13);
    EXPECT_EQ(counted.failed[0].linkingPages, 2);
    EXPECT_EQ(counted.failed[1].id, 12);
    EXPECT_EQ(counted.failed[1].linkingPages, 1);
}

TEST(SiteSummaryTest, MedianAndNinetiethPercentileOfTheResponseTimes)
{
    // The 90th percentile is the value at rank 0.9 * n, rounded up, in the sorted times: for 11
    // values 9.9 gives rank 10, for 3 values 2.7 gives rank 3. The median is a double because the
    // mean of 1 and 2 is 1.5. Zeros are left out first, so {0, 50, 0, 10} gives (10 + 50) / 2 =
    // 30.
    struct Case {
        const char* what;
        std::vector<int32_t> times; // 0: not timed
        int64_t timed;
        double median;
        int32_t p90;
    } cases[] = {
        {"none", {}, 0, 0, 0},
        {"one", {40}, 1, 40, 40},
        {"odd count, unordered", {30, 10, 20}, 3, 20, 30},
        {"even count: mean of the middle two", {40, 10, 30, 20}, 4, 25, 40},
        {"even count with an odd mean", {1, 2}, 2, 1.5, 2},
        {"ten: the ninth is the 90th percentile", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 5.5, 9},
        {"eleven: rank ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11, 6, 10},
        {"untimed records left out", {0, 50, 0, 10}, 2, 30, 50},
        {"all the same", {7, 7, 7, 7}, 4, 7, 7},
    };
    for (const Case& c : cases) {
        std::vector<Record> records;
        for (int32_t ms : c.times)
            records.push_back({.ms = ms});
        const SiteSummary summary = SiteSummary::Of(SearchOf(records));
        EXPECT_EQ(summary.timedPages, c.timed) << c.what;
        EXPECT_DOUBLE_EQ(summary.medianMs, c.median) << c.what;
        EXPECT_EQ(summary.p90Ms, c.p90) << c.what;
    }
}

TEST(SiteSummaryTest, TheTenSlowestPagesKeepListOrderInTies)
{
    // Twelve timed pages; seven tie at 50 ms across the tenth place; an unanswered record is no page.
    std::vector<Record> records;
    // The positions give the IDs 10 to 21. After 90, 90, 70 and 60 six places are left for the
    // seven pages with 50 ms, so the last of them, 21, drops out, as does 13 with 10 ms.
    for (int32_t ms : {50, 90, 50, 10, 50, 90, 50, 50, 60, 50, 70, 50})
        records.push_back({.ms = ms});
    // With 999 ms this record would lead the list if it were counted.
    records.push_back({.code = URLCode::Timeout, .status = 0, .ms = 999});
    // The search is a temporary and is gone after this statement, so the URL checked below must be
    // the summary's own.
    const SiteSummary summary = SiteSummary::Of(SearchOf(records));

    std::vector<std::pair<int32_t, int32_t>> slowest;
    for (const auto& page : summary.slowest)
        slowest.emplace_back(page.id, page.ms);
    EXPECT_EQ(slowest,
              (std::vector<std::pair<int32_t, int32_t>>{
                  {11, 90}, {15, 90}, {20, 70}, {18, 60}, {10, 50}, {12, 50}, {14, 50}, {16, 50}, {17, 50}, {19, 50}}));
    EXPECT_EQ(summary.slowest.front().url, "http://127.0.0.1/p1");
}

TEST(SiteSummaryTest, AnEmptySearchHasNothingToCount)
{
    const SiteSummary summary = SiteSummary::Of(CQueryItem());
    EXPECT_EQ(summary.records, 0);
    // Runs through the classes by number, which relies on their values going from 0 to
    // StatusClassCount - 1.
    for (int i = 0; i < SiteSummary::StatusClassCount; ++i)
        EXPECT_EQ(summary.Count(Class(i)), 0);
    EXPECT_TRUE(summary.byDepth.empty());
    EXPECT_TRUE(summary.byType.empty());
    EXPECT_TRUE(summary.slowest.empty());
    EXPECT_TRUE(summary.failed.empty());
    // Without timed pages there is no middle value, and the median must be 0.
    EXPECT_EQ(summary.timedPages, 0);
    EXPECT_EQ(summary.medianMs, 0);
}

} // namespace
