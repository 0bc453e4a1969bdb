#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// A manual-reset event: once set it stays set, releasing every waiter, until it is reset.
//
// A thread that waits on something else as well (a socket poll, several events at once) subscribes
// a wake function instead of blocking in Wait: the function runs on the thread that sets or resets
// the event, every time, until the subscription ends.
class Event
{
public:
    explicit Event(bool initiallySet = false) : m_set(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    void Wait();
    // True when the event was set before the timeout ran out.
    bool WaitFor(std::chrono::milliseconds timeout);

    // Ends its wake function's calls when destroyed; once the destructor has returned, the function
    // is not running and will not run again. It must not outlive its event.
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();

    private:
        friend class Event;
        Subscription(Event* event, int id) : m_event(event), m_id(id) {}
        Event* m_event = nullptr;
        int m_id = 0;
    };

    // The wake function must be quick, must not block and must not touch this event.
    [[nodiscard]] Subscription Subscribe(std::function<void()> wake);

private:
    void NotifySubscribers();
    void Unsubscribe(int id);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;

    std::mutex m_subscribersMutex;
    std::vector<std::pair<int, std::function<void()>>> m_subscribers;
    int m_nextId = 1;
};
