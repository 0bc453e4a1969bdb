/*
 * Runs the message loop without a window, with the test's thread pumping and a second thread
 * sending, posting or quitting. Messages reach the handler only while the loop is pumped, except
 * for a Send from the loop's own thread, which is handled on the spot. Send blocks its caller
 * until the handler is done, while Post only queues, so a thread that waits for a sender must keep
 * handling messages meanwhile.
 */
#include "MessageLog.h"

#include "platform/Event.h"
#include "platform/HeadlessMessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

TEST(HeadlessMessageLoopTest, SendWaitsUntilTheLoopThreadHasHandledTheMessage)
{
    HeadlessMessageLoop loop;
    std::vector<int> handled;
    std::thread::id handlerThread;
    // The handler runs on the pumping thread, here the test's own, so these variables need no
    // lock.
    loop.SetMessageHandler([&](int message, CHttpDownloader*) {
        handled.push_back(message);
        handlerThread = std::this_thread::get_id();
    });
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        loop.Send(WM_DOWNLOAD_BEGIN, nullptr);
        returned = true;
    });
    // Nothing pumps during this pause, so a Send that really waits can't have returned by its end.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(returned) << "Send returned before the message was handled";
    EXPECT_TRUE(loop.Pump(5s));
    sender.join();
    EXPECT_EQ(handled, std::vector<int>{WM_DOWNLOAD_BEGIN});
    EXPECT_EQ(handlerThread, std::this_thread::get_id());

    // From the loop's own thread a message is handled at once.
    loop.Send(WM_CRAWL_FINISHED, nullptr);
    EXPECT_EQ(handled, (std::vector<int>{WM_DOWNLOAD_BEGIN, WM_CRAWL_FINISHED}));
}

TEST(HeadlessMessageLoopTest, PostReturnsAtOnceAndIsHandledInOrderWithSends)
{
    HeadlessMessageLoop loop;
    std::vector<int> handled;
    loop.SetMessageHandler([&](int message, CHttpDownloader*) { handled.push_back(message); });
    Event posted;
    Event done;
    std::thread sender([&] {
        loop.Post(WM_DOWNLOAD_BEGIN, nullptr);
        loop.Post(WM_CRAWL_STARTED, nullptr);
        posted.Set(); // without anyone pumping
        loop.Send(WM_DOWNLOAD_DONE, nullptr);
        done.Set();
    });
    EXPECT_TRUE(posted.WaitFor(5s)) << "Post waited for the loop";
    // Both posts are queued by now, but nothing has been pumped yet.
    EXPECT_TRUE(handled.empty());
    // This wait must handle messages: the sender sets done only after its Send has been handled,
    // so a plain wait would never see it.
    EXPECT_TRUE(loop.WaitHandlingMessagesFor(done, 5s));
    sender.join();
    EXPECT_EQ(handled, (std::vector<int>{WM_DOWNLOAD_BEGIN, WM_CRAWL_STARTED, WM_DOWNLOAD_DONE}));

    // From the loop's own thread too, a posted message waits for the next pump.
    loop.Post(WM_CRAWL_FINISHED, nullptr);
    EXPECT_EQ(handled.size(), 3u);
    // Even with no time to wait, Pump handles what is already queued, and returns true for it.
    EXPECT_TRUE(loop.Pump(0ms));
    EXPECT_EQ(handled.back(), WM_CRAWL_FINISHED);
}

TEST(HeadlessMessageLoopTest, WaitHandlingMessagesLetsSendersFinishAndReturnsOnTheEvent)
{
    HeadlessMessageLoop loop;
    int handled = 0;
    loop.SetMessageHandler([&](int, CHttpDownloader*) { ++handled; });
    Event done;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            loop.Send(WM_DOWNLOAD_DONE, nullptr);
        done.Set();
    });
    // Each of the three Sends needs this thread to handle it before the worker can go on and set
    // done.
    loop.WaitHandlingMessages(done);
    worker.join();
    EXPECT_EQ(handled, 3);

    Event never;
    EXPECT_FALSE(loop.WaitHandlingMessagesFor(never, 50ms));
}

TEST(HeadlessMessageLoopTest, TimersFireWhilePumpingUntilStopped)
{
    HeadlessMessageLoop loop;
    std::vector<int> fired;
    loop.SetTimerHandler([&](int id) {
        fired.push_back(id);
        // The handler stops its own timer while that timer is firing; the count must then stay at
        // exactly three.
        if (std::count(fired.begin(), fired.end(), 109) == 3)
            loop.StopTimer(109);
    });
    loop.StartTimer(103, 100ms);
    loop.StartTimer(109, 10ms);
    PumpFor(loop, 350ms);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 109), 3);
    const auto slow = std::count(fired.begin(), fired.end(), 103);
    // In 350 ms a 100 ms timer is due about three times; the range leaves room for a slow or
    // uneven machine.
    EXPECT_GE(slow, 2);
    EXPECT_LE(slow, 4);

    loop.StopTimer(103);
    fired.clear();
    // The 150 ms are longer than the timer's 100 ms, so a timer still running would have fired.
    EXPECT_FALSE(loop.Pump(150ms));
    EXPECT_TRUE(fired.empty());
}

TEST(HeadlessMessageLoopTest, QuitEndsRunFromAnyThread)
{
    HeadlessMessageLoop loop;
    loop.Quit();
    loop.Run(); // a Quit before Run ends it at once

    std::thread quitter([&] {
        std::this_thread::sleep_for(50ms);
        loop.Quit();
    });
    const auto began = std::chrono::steady_clock::now();
    loop.Run();
    quitter.join();
    // The bound is loose on purpose: Quit comes after 50 ms, and only a Run that misses it should
    // fail.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
}

} // namespace
