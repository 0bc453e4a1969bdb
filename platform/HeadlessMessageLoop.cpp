/*
 * Other threads queue messages under one mutex, and the owner thread handles them. Every way of
 * waiting ends in PumpUntil, which sleeps on m_arrived until there is work, drains the queue and
 * then fires the due timers, with the mutex released around each handler call. A set Event or a
 * Quit ends the sleep through m_woken.
 */
#include "platform/HeadlessMessageLoop.h"

#include "platform/Event.h"

#include <algorithm>
#include <vector>

HeadlessMessageLoop::HeadlessMessageLoop() : m_owner(std::this_thread::get_id()) {}

void HeadlessMessageLoop::Send(int message, CHttpDownloader* downloader)
{
    // The owner calls the handler directly: if it queued the message and waited, nobody would be
    // left to pump it.
    if (std::this_thread::get_id() == m_owner) {
        if (m_messageHandler)
            m_messageHandler(message, downloader);
        return;
    }
    // Lives on this stack while the queue points to it, which holds because the wait below ends
    // only once the pump has set handled.
    Pending pending{message, downloader, false, {}};
    std::unique_lock lock(m_mutex);
    m_queue.push_back(Queued{message, downloader, &pending});
    m_arrived.notify_all();
    pending.handledSignal.wait(lock, [&pending] { return pending.handled; });
}

void HeadlessMessageLoop::Post(int message, CHttpDownloader* downloader)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(Queued{message, downloader, nullptr});
    m_arrived.notify_all();
}

void HeadlessMessageLoop::WaitHandlingMessages(Event& done)
{
    // Subscribed before the first test. A Wake that falls between IsSet and the sleep leaves
    // m_woken set, so PumpUntil returns at once instead of missing it.
    const Event::Subscription watch = done.Subscribe([this] { Wake(); });
    while (!done.IsSet())
        PumpUntil(std::nullopt);
}

bool HeadlessMessageLoop::WaitHandlingMessagesFor(Event& done, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const Event::Subscription watch = done.Subscribe([this] { Wake(); });
    while (!done.IsSet() && Clock::now() < deadline)
        PumpUntil(deadline);
    return done.IsSet();
}

void HeadlessMessageLoop::StartTimer(int timerId, std::chrono::milliseconds interval)
{
    std::lock_guard lock(m_mutex);
    // A zero interval would fire on every pass and starve the messages.
    interval = std::max(interval, std::chrono::milliseconds(1));
    m_timers[timerId] = Timer{interval, Clock::now() + interval};
    // A sleeping pump must work out its wake-up time again, as this timer may be due sooner.
    m_arrived.notify_all();
}

void HeadlessMessageLoop::StopTimer(int timerId)
{
    std::lock_guard lock(m_mutex);
    m_timers.erase(timerId);
}

bool HeadlessMessageLoop::Pump(std::chrono::milliseconds timeout)
{
    return PumpUntil(Clock::now() + timeout);
}

void HeadlessMessageLoop::Run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_quit) {
                // Used up here, so that the loop can be run again later.
                m_quit = false;
                return;
            }
        }
        PumpUntil(std::nullopt);
    }
}

void HeadlessMessageLoop::Quit()
{
    std::lock_guard lock(m_mutex);
    m_quit = true;
    // WorkWaiting does not look at m_quit; without this flag a sleeping pump would go back to
    // sleep.
    m_woken = true;
    m_arrived.notify_all();
}

void HeadlessMessageLoop::Wake()
{
    std::lock_guard lock(m_mutex);
    m_woken = true;
    m_arrived.notify_all();
}

// Call with m_mutex held, as for NextTimerDue.
bool HeadlessMessageLoop::WorkWaiting(Clock::time_point now) const
{
    if (m_woken || !m_queue.empty())
        return true;
    const auto due = NextTimerDue();
    return due && *due <= now;
}

std::optional<HeadlessMessageLoop::Clock::time_point> HeadlessMessageLoop::NextTimerDue() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [id, timer] : m_timers) {
        if (!next || timer.due < *next)
            next = timer.due;
    }
    return next;
}

bool HeadlessMessageLoop::PumpUntil(std::optional<Clock::time_point> deadline)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto now = Clock::now();
        if (WorkWaiting(now) || (deadline && now >= *deadline))
            break;
        // Sleeps until the earlier of the two: with a timer due in 30 ms and a deadline in 50 ms,
        // 30 ms. With neither, only a notification ends the wait.
        auto until = NextTimerDue();
        if (deadline && (!until || *deadline < *until))
            until = deadline;
        if (until)
            m_arrived.wait_until(lock, *until);
        else
            m_arrived.wait(lock);
    }
    // Cleared before any handler runs, so a Wake during the handlers counts for the next pass.
    m_woken = false;

    bool handled = false;
    while (!m_queue.empty()) {
        // Copied and removed before unlocking, so a handler that pumps again does not meet the
        // same message twice.
        const Queued queued = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        if (m_messageHandler)
            m_messageHandler(queued.message, queued.downloader);
        lock.lock();
        if (queued.sender) {
            queued.sender->handled = true;
            // Under the lock: once it is released the sender may return and its Pending is gone.
            queued.sender->handledSignal.notify_one();
        }
        handled = true;
    }

    const auto now = Clock::now();
    std::vector<int> due;
    for (auto& [id, timer] : m_timers) {
        if (timer.due <= now) {
            due.push_back(id);
            // Counted from now, not from the missed time: a 100 ms timer due at 1000 and pumped at
            // 1350 fires once and is next due at 1450.
            timer.due = now + timer.interval;
        }
    }
    lock.unlock();
    for (int id : due) {
        // A handler may have stopped a later timer of this batch.
        {
            std::lock_guard check(m_mutex);
            if (!m_timers.contains(id))
                continue;
        }
        if (m_timerHandler)
            m_timerHandler(id);
        handled = true;
    }
    return handled;
}
