#pragma once

#include "platform/NotifyTarget.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// The user-interface thread's message loop for programs and tests without a window: the crawl's
// threads queue their messages here and wait, and the thread that created the loop handles them,
// with its timers, whenever it pumps. Only the creating thread pumps, handles and runs handlers;
// Send and Quit may come from any thread. Destroy it only once no thread can send any more.
class HeadlessMessageLoop : public NotifyTarget
{
public:
    using MessageHandler = std::function<void(int message, CHttpDownloader* downloader)>;
    using TimerHandler = std::function<void(int timerId)>;

    HeadlessMessageLoop();
    HeadlessMessageLoop(const HeadlessMessageLoop&) = delete;
    HeadlessMessageLoop& operator=(const HeadlessMessageLoop&) = delete;

    // Set before any thread sends.
    void SetMessageHandler(MessageHandler handler) { m_messageHandler = std::move(handler); }
    void SetTimerHandler(TimerHandler handler) { m_timerHandler = std::move(handler); }

    void Send(int message, CHttpDownloader* downloader) override;
    void Post(int message, CHttpDownloader* downloader) override;
    void WaitHandlingMessages(Event& done) override;
    // The same with a limit; returns whether done was set in time.
    bool WaitHandlingMessagesFor(Event& done, std::chrono::milliseconds timeout);

    // A timer fires every interval while the loop pumps; starting an id again restarts it. Like
    // window timers, a late timer fires once, not once per missed interval.
    void StartTimer(int timerId, std::chrono::milliseconds interval);
    void StopTimer(int timerId);

    // Handles every message waiting and every timer due, waiting up to timeout for the first.
    // Returns whether it handled anything.
    bool Pump(std::chrono::milliseconds timeout);

    // Pumps until Quit; a Quit before Run makes it return at once.
    void Run();
    void Quit();

private:
    struct Pending {
        int message;
        CHttpDownloader* downloader;
        bool handled = false;
        std::condition_variable handledSignal; // wakes this sender only
    };
    // A sent message waits in its sender's Pending; a posted one has none.
    struct Queued {
        int message;
        CHttpDownloader* downloader;
        Pending* sender;
    };
    struct Timer {
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };
    using Clock = std::chrono::steady_clock;

    bool PumpUntil(std::optional<Clock::time_point> deadline);
    bool WorkWaiting(Clock::time_point now) const;
    std::optional<Clock::time_point> NextTimerDue() const;
    void Wake();

    const std::thread::id m_owner;
    MessageHandler m_messageHandler;
    TimerHandler m_timerHandler;

    std::mutex m_mutex;
    std::condition_variable m_arrived; // a message, a wake-up or a timer change
    std::deque<Queued> m_queue;
    std::map<int, Timer> m_timers;
    bool m_woken = false;
    bool m_quit = false;
};
