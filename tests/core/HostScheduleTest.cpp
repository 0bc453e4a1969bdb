/*
 * Drives a HostSchedule with invented time points instead of a real clock, so waits of
 * milliseconds or seconds are checked exactly and without sleeping. URLs enter through a
 * CURLQueue; TakeReady hands out the next one whose host may be asked and parks those it had to
 * pass over. Finished and Defer report how a fetch ended, and that decides when the parked URLs of
 * its host come out again.
 */
#include "engine/HostSchedule.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

using Clock = HostSchedule::Clock;

// Turns "nothing may go now" into "-", which no queued URL equals, so one string comparison covers
// both outcomes.
std::string Take(HostSchedule& schedule, CURLQueue& queue, Clock::time_point now)
{
    const auto taken = schedule.TakeReady(queue, now);
    return taken ? taken->target.url : std::string("-");
}

} // namespace

TEST(HostScheduleTest, OffItIsThePlainQueue)
{
    HostSchedule schedule;
    schedule.Configure(CrawlPoliteness{});
    CURLQueue queue;
    for (const char* url : {"http://a/1", "http://a/2", "http://b/1"})
        queue.Add({url});
    // Time stands still here, so any wait between a/1 and a/2 would show as "-".
    const Clock::time_point now{};
    EXPECT_EQ(Take(schedule, queue, now), "http://a/1");
    EXPECT_EQ(Take(schedule, queue, now), "http://a/2");
    EXPECT_EQ(Take(schedule, queue, now), "http://b/1");
    EXPECT_EQ(Take(schedule, queue, now), "-");
    EXPECT_EQ(schedule.ParkedCount(), 0u);
}

TEST(HostScheduleTest, AHostThatWaitsDoesNotHoldUpTheOthers)
{
    HostSchedule schedule;
    schedule.Configure(CrawlPoliteness{false, 500, false});
    CURLQueue queue;
    for (const char* url : {"http://a/1", "http://a/2", "http://A/3", "http://b/1", "http://b/2", "http://c/1"})
        queue.Add({url});
    const Clock::time_point t0{std::chrono::seconds(100)};

    // One request per host at a time: a/2 and A/3 (the same host) wait behind a/1.
    EXPECT_EQ(Take(schedule, queue, t0), "http://a/1");
    EXPECT_EQ(Take(schedule, queue, t0), "http://b/1");
    EXPECT_EQ(Take(schedule, queue, t0), "http://c/1");
    EXPECT_EQ(Take(schedule, queue, t0), "-");
    // The search for a ready host moved a/2, A/3 and b/2 out of the queue.
    EXPECT_EQ(schedule.ParkedCount(), 3u);
    EXPECT_EQ(schedule.NextReadyTime(), std::nullopt); // nothing waits for a time yet

    // a/1 ends: host a may go again 500 ms later; b/1 ends later still.
    schedule.Finished("http://a/1", t0 + 100ms, 500);
    schedule.Finished("http://b/1", t0 + 200ms, 500);
    // Host a is due at 100 + 500 = 600 ms and b at 200 + 500 = 700 ms; the earliest counts.
    EXPECT_EQ(schedule.NextReadyTime(), t0 + 600ms);
    EXPECT_EQ(Take(schedule, queue, t0 + 599ms), "-");
    EXPECT_EQ(Take(schedule, queue, t0 + 600ms), "http://a/2");
    // Host a has a request running again, so only b's time is left.
    EXPECT_EQ(schedule.NextReadyTime(), t0 + 700ms);
    // Both ready: the one queued first goes first.
    schedule.Finished("http://a/2", t0 + 650ms, 500);
    // Host a is due at 650 + 500 = 1150 ms, after b's 700, yet A/3 leads because it was queued
    // before b/2.
    EXPECT_EQ(Take(schedule, queue, t0 + 2s), "http://A/3");
    EXPECT_EQ(Take(schedule, queue, t0 + 2s), "http://b/2");
    EXPECT_EQ(schedule.ParkedCount(), 0u);
}

TEST(HostScheduleTest, RetriesGoFirstAfterTheirWaitAndStopDropsParkedURLs)
{
    HostSchedule schedule;
    schedule.Configure(CrawlPoliteness{false, 0, true});
    CURLQueue queue;
    for (const char* url : {"http://a/1", "http://a/2", "http://b/1"})
        queue.Add({url});
    const Clock::time_point t0{std::chrono::seconds(100)};
    EXPECT_EQ(Take(schedule, queue, t0), "http://a/1");
    schedule.Finished("http://a/1", t0 + 10ms, 0);
    schedule.Defer({"http://a/1"}, t0 + 3s, t0 + 10ms);
    // The whole host waits; other hosts go on.
    EXPECT_EQ(Take(schedule, queue, t0 + 20ms), "http://b/1");
    EXPECT_EQ(Take(schedule, queue, t0 + 20ms), "-");
    EXPECT_EQ(schedule.NextReadyTime(), t0 + 3s);
    const auto retry = schedule.TakeReady(queue, t0 + 3s);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->target.url, "http://a/1");
    EXPECT_TRUE(retry->retry);
    // The retry is still running: with no delay and no robots.txt, a host may have several
    // requests at once.
    EXPECT_EQ(Take(schedule, queue, t0 + 3s), "http://a/2");

    queue.Add({"http://b/2"});
    schedule.Finished("http://b/1", t0 + 4s, 0);
    schedule.Defer({"http://b/1"}, t0 + 10s, t0 + 4s);
    EXPECT_EQ(Take(schedule, queue, t0 + 4s), "-");
    // b/2 and the deferred b/1.
    EXPECT_EQ(schedule.ParkedCount(), 2u);
    schedule.ClearParked();
    EXPECT_EQ(schedule.ParkedCount(), 0u);
    // Past the deferral's end at 10 s, so "-" means dropped and not still waiting.
    EXPECT_EQ(Take(schedule, queue, t0 + 20s), "-");
}

TEST(HostScheduleTest, WithRobotsTheFirstFetchOfAHostGoesAlone)
{
    HostSchedule schedule;
    schedule.Configure(CrawlPoliteness{true, 0, false});
    CURLQueue queue;
    for (const char* url : {"http://a/1", "http://a/2", "http://a/3"})
        queue.Add({url});
    const Clock::time_point t0{};
    EXPECT_EQ(Take(schedule, queue, t0), "http://a/1");
    EXPECT_EQ(Take(schedule, queue, t0), "-");
    schedule.Finished("http://a/1", t0, 0);
    // robots.txt is known now, and without a delay the rest go at once.
    EXPECT_EQ(Take(schedule, queue, t0), "http://a/2");
    // a/2 has not finished, so going alone applies to the first fetch only.
    EXPECT_EQ(Take(schedule, queue, t0), "http://a/3");
}
