/*
 * Checks the rules that turn the state of a crawl and the active search into command states and
 * status texts. The enabling tests go through StateOf, which builds a fresh CommandState, lets
 * FrameState fill it in and returns it for inspection. The text tests call the formatting
 * functions directly with fixed numbers, so no crawl runs and no state is shared between tests.
 */
#include "engine/CommandStates.h"
#include "platform/CommandIds.h"
#include "records/CQueryItem.h"

#include <gtest/gtest.h>

namespace
{

// One row of the enabling table: the command and the enabled value expected in four situations.
// The flags stand in the order in which the loop checks them, so a new situation needs a flag
// here, a value in each row and an EXPECT_EQ in the loop.
struct Expect {
    Command id;
    bool noSearch;    // idle, no active search
    bool idleEmpty;   // idle, active search without records
    bool idleResults; // idle, active search with a record
    bool crawling;    // crawl running on the active search
};

// Use this for commands that FrameState decides: a false return is recorded as a test failure,
// though the state still comes back.
CommandState StateOf(Command id, const CrawlStatus& crawl, const CQueryItem* search)
{
    CommandState state;
    state.id = id;
    EXPECT_TRUE(CommandStates::FrameState(state, crawl, search)) << int(id);
    return state;
}

} // namespace

TEST(CommandStates, EnablingTable)
{
    const Expect table[] = {
        {Command::Start, false, true, true, false},          {Command::DeleteSearch, false, true, true, false},
        {Command::DeleteSelected, false, true, true, false}, {Command::DeleteURL, false, true, true, false},
        {Command::NewSearch, true, true, true, false},       {Command::Settings, true, true, true, false},
        {Command::Pause, false, false, false, true},         {Command::Stop, false, false, false, true},
        {Command::Clear, false, false, true, false},         {Command::SearchProperties, false, true, true, true},
        {Command::EditFilter, true, true, true, true},
    };
    CQueryItem empty;
    CQueryItem withResults;
    withResults.URLItems.push_back(std::make_unique<CURLItem>());
    const CrawlStatus idle;
    CrawlStatus running;
    running.crawling = true;
    for (const Expect& e : table) {
        // A null search means that no search is active, which differs from an active one without
        // records: Start is disabled here and enabled in the next check.
        EXPECT_EQ(StateOf(e.id, idle, nullptr).enabled, e.noSearch) << int(e.id);
        EXPECT_EQ(StateOf(e.id, idle, &empty).enabled, e.idleEmpty) << int(e.id);
        EXPECT_EQ(StateOf(e.id, idle, &withResults).enabled, e.idleResults) << int(e.id);
        EXPECT_EQ(StateOf(e.id, running, &withResults).enabled, e.crawling) << int(e.id);
    }
}

TEST(CommandStates, PauseIsCheckedWhilePausedAndOtherCommandsAreNotDecided)
{
    CrawlStatus paused;
    paused.crawling = paused.paused = true;
    EXPECT_TRUE(StateOf(Command::Pause, paused, nullptr).checked);
    EXPECT_FALSE(StateOf(Command::Stop, paused, nullptr).checked);
    CommandState other;
    // FrameState is called directly because false is the expected answer here, and StateOf would
    // count that as a failure.
    other.id = Command::ExportAll;
    EXPECT_FALSE(CommandStates::FrameState(other, paused, nullptr));
}

TEST(CommandStates, StateMessageTakesStoppingThenPausedThenCrawling)
{
    CrawlStatus s;
    EXPECT_EQ(CommandStates::StateMessage(s), "Ready");
    // The flags add up on one status, so each step shows that the newly set flag outranks those
    // set before it.
    s.crawling = true;
    EXPECT_EQ(CommandStates::StateMessage(s), "Starting search...");
    s.paused = true;
    EXPECT_EQ(CommandStates::StateMessage(s), "Paused search");
    s.stopping = true;
    EXPECT_EQ(CommandStates::StateMessage(s), "Stopping search... Please wait");
}

TEST(CommandStates, PaneTexts)
{
    EXPECT_EQ(CommandStates::PagesSelectedText(3, 10), "Pages selected: 3 of 10");
    EXPECT_EQ(CommandStates::PagesVisitedText(0, 0), "Pages visited: 0 of 0");
    EXPECT_EQ(CommandStates::DownloadedText(3000 / 1024), "Downloaded Kbytes: 2");
    // The division is done in 64-bit integers: 4882812.5 is cut to 4882812, a count that comes
    // from more bytes than 32 bits can hold.
    EXPECT_EQ(CommandStates::DownloadedText(5'000'000'000LL / 1024), "Downloaded Kbytes: 4882812");
    EXPECT_EQ(CommandStates::ElapsedText(0), "Elapsed time: 00:00:00");
    EXPECT_EQ(CommandStates::ElapsedText(3661), "Elapsed time: 01:01:01");
    EXPECT_EQ(CommandStates::ElapsedText(25 * 3600), "Elapsed time: 01:00:00"); // whole days dropped
    EXPECT_EQ(CommandStates::ElapsedText(-5), "Elapsed time: 00:00:00");
    CQueryItem search;
    search.StartTime = 1000;
    search.EndTime = 1000 + 59;
    EXPECT_EQ(CommandStates::ElapsedText(search), "Elapsed time: 00:00:59");
    EXPECT_EQ(CommandStates::CrawlProgressText({120, 45, 3, 2.54}), "Waiting: 120  Done: 45  Failed: 3  2.5 pages/s");
    // Records only checked count apart from the pages.
    EXPECT_EQ(CommandStates::CrawlProgressText({120, 45, 3, 2.54, 7}),
              "Waiting: 120  Done: 45  Checked: 7  Failed: 3  2.5 pages/s");
    EXPECT_EQ(CommandStates::PagesVisitedText(3, 50, 40), "Pages visited: 3 of 50, checked: 40");
}

// What a crawl received against what its pages hold, each in the unit that reads best.
TEST(CommandStates, TrafficText)
{
    const struct Case {
        int64_t received;
        int64_t decoded;
        std::string text;
    } cases[] = {
        {0, 0, ""}, // nothing fetched: nothing to say
        {3'250'586, 7'130'316, "3.1 MB received for 6.8 MB of pages"},
        {0, 512, "0 bytes received for 512 bytes of pages"},
        {1023, 1024, "1023 bytes received for 1.0 KB of pages"},
        {1'048'575, 1'048'576, "1.0 MB received for 1.0 MB of pages"}, // never "1024.0 KB"
        {5'000'000'000LL, 12'000'000'000LL, "4.7 GB received for 11.2 GB of pages"},
    };
    // For example, 3,250,586 / 1,048,576 is 3.09998 and reads as 3.1 MB. 1,048,575 bytes are
    // 1023.999 KB, which would round to 1024.0, so the larger unit is expected.
    for (const Case& c : cases) {
        CrawlProgress progress;
        progress.receivedBytes = c.received;
        progress.decodedBytes = c.decoded;
        EXPECT_EQ(CommandStates::TrafficText(progress), c.text) << c.received << " " << c.decoded;
    }
}
