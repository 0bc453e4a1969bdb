/*
 * Builds small searches in memory, without a crawl or a server, and checks what CrawlOutcome::Of
 * makes of them. SearchOf turns a table of states, codes and statuses into a CQueryItem with the
 * parent links of a real search. One test compares the summary line and the failure flag for mixed
 * records; the other looks at the start record alone and at the message that explains its failure.
 * The texts are compared in full, so a change of wording, of singular and plural or of the order
 * of the counts shows up here.
 */
#include "records/CrawlOutcome.h"
#include "records/CQueryItem.h"
#include "records/RecordStatusText.h"

#include <gtest/gtest.h>

namespace
{

// One table row, filled by position: the order of the fields is the order of the values in the
// cases below. The last field has a default so that rows for ordinary pages can leave it out.
struct Record {
    URLState state;
    URLCode code;
    int32_t status;
    bool checked = false;
};

// A search whose first record is the start URL and every other was found on it.
CQueryItem SearchOf(const std::string& startURL, const std::vector<Record>& records)
{
    CQueryItem search;
    // Still null while the first record is built, which gives that record no parent and makes it
    // the start URL.
    CURLItem* start = nullptr;
    int32_t id = 0;
    for (const Record& r : records) {
        auto item = std::make_unique<CURLItem>();
        item->ID = id;
        item->URL = id == 0 ? startURL : startURL + "p" + std::to_string(id);
        item->Parent = start;
        item->State = r.state;
        item->Code = r.code;
        item->Status = r.status;
        item->Checked = r.checked;
        // Set only after Parent was assigned above, or the start would become its own parent. The
        // pointer stays good after the push_back, as the list takes over the unique_ptr and the
        // record itself does not move.
        if (!start)
            start = item.get();
        search.URLItems.push_back(std::move(item));
        ++id;
    }
    return search;
}

TEST(CrawlOutcomeTest, CountsWhatCameOfTheCrawlAndSaysIt)
{
    struct Case {
        const char* what;
        // The first record is a fetched page in every case, so the start URL does not fail here.
        // Status 0 with URLCode::Ok counts as a page too, as the second record of "all good"
        // shows.
        std::vector<Record> records;
        // The count in brackets is a part of the unanswered ones, not an addition: two InvalidCA
        // and one NameNotResolved give "3 without an answer (2 certificates ...)". In "checked",
        // the 200 and the 301 make the 2 checked, while the 404 goes to the broken links and the
        // unresolved name to the unanswered.
        std::string text;
        bool anyFailed;
    } cases[] = {
        {"all good",
         {{URLState::Done, URLCode::Ok, 200}, {URLState::Done, URLCode::Ok, 0}},
         "Done: 2 pages, 0 broken links, 0 without an answer",
         false},
        {"one of each",
         {{URLState::Done, URLCode::Ok, 200},
          {URLState::Done, URLCode::Ok, 404},
          {URLState::Done, URLCode::CannotConnect, 0}},
         "Done: 1 page, 1 broken link, 1 without an answer",
         true},
        // Stopped: the cancelled and the queued records wait; neither is a failure.
        {"stopped",
         {{URLState::Done, URLCode::Ok, 200},
          {URLState::Done, URLCode::Cancelled, 0},
          {URLState::Waiting, URLCode::Ok, 0},
          {URLState::Done, URLCode::Ok, 500},
          {URLState::Done, URLCode::Ok, 410}},
         "Done: 1 page, 2 broken links, 0 without an answer, 2 waiting for the next Start",
         true},
        {"certificates",
         {{URLState::Done, URLCode::Ok, 200},
          {URLState::Done, URLCode::InvalidCA, 0},
          {URLState::Done, URLCode::InvalidCA, 0},
          {URLState::Done, URLCode::NameNotResolved, 0}},
         "Done: 1 page, 0 broken links, 3 without an answer (2 certificates could not be verified)",
         true},
        {"one certificate",
         {{URLState::Done, URLCode::Ok, 200}, {URLState::Done, URLCode::InvalidCA, 0}},
         "Done: 1 page, 0 broken links, 1 without an answer (1 certificate could not be verified)",
         true},
        // A record stored with no state is not fetched again and counts only when it failed.
        {"no state",
         {{URLState::Done, URLCode::Ok, 200},
          {URLState::None, URLCode::Ok, 0},
          {URLState::None, URLCode::NameNotResolved, 0}},
         "Done: 1 page, 0 broken links, 1 without an answer",
         true},
        // Checked records count apart from the pages; a broken or silent one is a failure all the same.
        {"checked",
         {{URLState::Done, URLCode::Ok, 200},
          {URLState::Done, URLCode::Ok, 200, true},
          {URLState::Done, URLCode::Ok, 301, true},
          {URLState::Done, URLCode::Ok, 404, true},
          {URLState::Done, URLCode::NameNotResolved, 0, true},
          {URLState::Waiting, URLCode::Ok, 0, true}},
         "Done: 1 page, 2 checked, 1 broken link, 1 without an answer, 1 waiting for the next Start",
         true},
    };
    for (const Case& c : cases) {
        const CQueryItem search = SearchOf("http://a/", c.records);
        const CrawlOutcome outcome = CrawlOutcome::Of(search);
        EXPECT_EQ(outcome.Text(), c.text) << c.what;
        EXPECT_EQ(outcome.AnyFailed(), c.anyFailed) << c.what;
        EXPECT_EQ(outcome.failedStart, nullptr) << c.what;
    }
}

TEST(CrawlOutcomeTest, AStartURLThatFailedSaysWhy)
{
    struct Case {
        const char* what;
        std::string url;
        Record start;
        // Handed to StartFailureText, not to Of: it bears on the wording of the message and not on
        // whether the start failed.
        bool httpsAllowed;
        std::string text; // "" when the start did not fail
    } cases[] = {
        {"fetched", "http://a/", {URLState::Done, URLCode::Ok, 200}, false, ""},
        {"cancelled by Stop", "http://a/", {URLState::Done, URLCode::Cancelled, 0}, false, ""},
        {"not fetched yet", "http://a/", {URLState::Waiting, URLCode::Ok, 0}, false, ""},
        {"not found",
         "http://a/",
         {URLState::Done, URLCode::Ok, 404},
         false,
         "The start URL could not be fetched:\nhttp://a/\n404 Not Found"},
        {"no such host",
         "http://a/",
         {URLState::Done, URLCode::NameNotResolved, 0},
         false,
         "The start URL could not be fetched:\nhttp://a/\n12007: the server name could not be resolved"},
        {"https while off",
         "https://a/",
         {URLState::Done, URLCode::UnsupportedScheme, 0},
         false,
         "The start URL could not be fetched:\nhttps://a/\n12005: the address is not an http address the program "
         "fetches\n" +
             std::string(RecordStatusText::HttpsOffHint)},
        {"certificate",
         "https://a/",
         {URLState::Done, URLCode::InvalidCA, 0},
         true,
         "The start URL could not be fetched:\nhttps://a/\n12045: the server's certificate could not be verified"},
    };
    for (const Case& c : cases) {
        // A good second record follows the start, so a failure can only come from the start itself
        // and is reported even though another page was fetched.
        const CQueryItem search = SearchOf(c.url, {c.start, {URLState::Done, URLCode::Ok, 200}});
        const CrawlOutcome outcome = CrawlOutcome::Of(search);
        // The empty text stands for "no failed start", so one column serves both checks: the
        // pointer must be set exactly when a message is expected.
        EXPECT_EQ(outcome.failedStart != nullptr, !c.text.empty()) << c.what;
        EXPECT_EQ(outcome.StartFailureText(c.httpsAllowed), c.text) << c.what;
    }
    // A first record with a parent is no start URL: its search's start was deleted.
    CQueryItem search = SearchOf("http://a/", {{URLState::Done, URLCode::Ok, 200}, {URLState::Done, URLCode::Ok, 404}});
    // The 404 record is now the first in the list and would count as a failed start, like "not
    // found" above, were it not for its parent. Its Parent is still not null, and that alone tells
    // it from a start URL.
    search.URLItems.pop_front();
    EXPECT_EQ(CrawlOutcome::Of(search).failedStart, nullptr);
}

} // namespace
