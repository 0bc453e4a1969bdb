/*
 * Checks how CrawlClock counts working time while holds come and go. The time points are computed
 * from a fixed start and passed in, so nothing sleeps and the results are exact. One test replays
 * tables of holds, the other follows a stop and a second start on the same clock.
 */
#include "engine/CrawlClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace std::chrono_literals;

struct HoldStep {
    std::chrono::milliseconds at; // since the start
    CrawlClock::Hold hold;
    bool held;
};

// Holds of both kinds, alone and overlapping, each read at 10 s after the start.
TEST(CrawlClockTest, TimeUnderAnyHoldCountsOnce)
{
    using Hold = CrawlClock::Hold;
    // In the row where the pause ends first, the holds cover 1 s to 5 s without a gap: 10 - 4 = 6
    // s. Adding both lengths would take off 5 s.
    const struct {
        const char* name;
        std::vector<HoldStep> steps;
        std::chrono::milliseconds working;
    } cases[] = {
        {"no hold", {}, 10s},
        {"a pause", {{1s, Hold::Paused, true}, {4s, Hold::Paused, false}}, 7s},
        {"a question inside a pause",
         {{1s, Hold::Paused, true}, {2s, Hold::Question, true}, {3s, Hold::Question, false}, {4s, Hold::Paused, false}},
         7s},
        {"overlapping, the pause ending first",
         {{1s, Hold::Question, true}, {2s, Hold::Paused, true}, {3s, Hold::Paused, false}, {5s, Hold::Question, false}},
         6s},
        {"still held", {{8s, Hold::Paused, true}}, 8s},
        {"held twice the same way",
         {{1s, Hold::Paused, true}, {2s, Hold::Paused, true}, {3s, Hold::Paused, false}},
         8s},
    };
    for (const auto& c : cases) {
        const CrawlClock::Clock::time_point start{};
        CrawlClock clock;
        clock.Start(start);
        for (const HoldStep& step : c.steps)
            clock.SetHold(step.hold, step.held, start + step.at);
        EXPECT_EQ(clock.Working(start + 10s), c.working) << c.name;
    }
}

TEST(CrawlClockTest, StopKeepsTheTimeAndStartBeginsAgain)
{
    const CrawlClock::Clock::time_point start{};
    CrawlClock clock;
    clock.Start(start);
    clock.SetHold(CrawlClock::Hold::Paused, true, start + 1s);
    clock.Stop(start + 3s);
    // The pause began at 1 s and was still on at the stop, so a later reading stays at 1 s.
    EXPECT_EQ(clock.Working(start + 1h), 1s);
    EXPECT_EQ(clock.WorkingSeconds(start + 1h), 1);

    clock.Start(start + 2h);
    EXPECT_FALSE(clock.Held());
    EXPECT_EQ(clock.Working(start + 2h + 1500ms), 1500ms);
    // 1500 ms gives 2, so whole seconds are not simply cut off.
    EXPECT_EQ(clock.WorkingSeconds(start + 2h + 1500ms), 2);
}

} // namespace
