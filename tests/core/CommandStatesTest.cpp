#include "engine/CommandStates.h"
#include "platform/CommandIds.h"
#include "platform/CommandRoute.h"
#include "records/CQueryItem.h"

#include <gtest/gtest.h>

namespace
{

struct Expect {
    int id;
    bool noSearch;    // idle, no active search
    bool idleEmpty;   // idle, active search without records
    bool idleResults; // idle, active search with a record
    bool crawling;    // crawl running on the active search
};

CommandState StateOf(int id, const CrawlStatus& crawl, const CQueryItem* search)
{
    CommandState state;
    state.id = id;
    EXPECT_TRUE(CommandStates::FrameState(state, crawl, search)) << id;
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
        EXPECT_EQ(StateOf(e.id, idle, nullptr).enabled, e.noSearch) << e.id;
        EXPECT_EQ(StateOf(e.id, idle, &empty).enabled, e.idleEmpty) << e.id;
        EXPECT_EQ(StateOf(e.id, idle, &withResults).enabled, e.idleResults) << e.id;
        EXPECT_EQ(StateOf(e.id, running, &withResults).enabled, e.crawling) << e.id;
    }
}

TEST(CommandStates, PauseIsCheckedWhilePausedAndOtherCommandsAreNotDecided)
{
    CrawlStatus paused;
    paused.crawling = paused.paused = true;
    EXPECT_TRUE(StateOf(Command::Pause, paused, nullptr).checked);
    EXPECT_FALSE(StateOf(Command::Stop, paused, nullptr).checked);
    CommandState other;
    other.id = Command::ExportAll;
    EXPECT_FALSE(CommandStates::FrameState(other, paused, nullptr));
}

TEST(CommandStates, StateMessageTakesStoppingThenPausedThenCrawling)
{
    CrawlStatus s;
    EXPECT_EQ(CommandStates::StateMessage(s), "Ready");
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
}

namespace
{

// A target that records what reached it.
class Target : public CommandTarget
{
public:
    Target(int has, int decides, bool enables) : m_has(has), m_decides(decides), m_enables(enables) {}
    bool HasCommand(int id) const override { return id == m_has; }
    void OnCommand(int id) override { ran.push_back(id); }
    bool OnUpdateCommand(CommandState& state) override
    {
        if (state.id != m_decides)
            return false;
        state.enabled = m_enables;
        return true;
    }
    std::vector<int> ran;

private:
    int m_has, m_decides;
    bool m_enables;
};

} // namespace

TEST(CommandRoute, FirstDecidingTargetRulesAndFirstHandlerRuns)
{
    Target view(1, 2, false); // has 1, disables 2
    Target frame(2, 3, true); // has 2, enables 3
    Target app(1, 0, true);   // has 1 too, never reached for it
    CommandRoute route([&] { return std::vector<CommandTarget*>{&view, nullptr, &frame, &app}; });

    EXPECT_TRUE(route.Query(1).enabled);  // nobody decides, a handler exists
    EXPECT_FALSE(route.Query(2).enabled); // the view's rule wins over the frame's handler
    EXPECT_TRUE(route.Query(3).enabled);  // enabled by a rule, but nobody takes it
    EXPECT_FALSE(route.Query(4).enabled); // nobody has it: disabled

    EXPECT_TRUE(route.Execute(1));
    EXPECT_FALSE(route.Execute(2)); // disabled commands do not run
    EXPECT_FALSE(route.Execute(3));
    EXPECT_EQ(view.ran, std::vector<int>{1});
    EXPECT_TRUE(frame.ran.empty());
    EXPECT_TRUE(app.ran.empty());
}
