/*
 * Keeps the flag and the list of wake functions under separate mutexes. Set and Reset change the
 * flag under the first, release it, then run the wake functions under the second. A Subscription
 * carries the event and an id, and removes its entry when it is destroyed or assigned over.
 */
#include "platform/Event.h"

#include <algorithm>

void Event::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
    NotifySubscribers();
}

void Event::Reset()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = false;
    }
    NotifySubscribers();
}

bool Event::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

void Event::Wait()
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping and after each wakeup, so an event already set
    // returns at once and a spurious wakeup does not.
    m_changed.wait(lock, [this] { return m_set; });
}

bool Event::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

Event::Subscription Event::Subscribe(std::function<void()> wake)
{
    std::lock_guard lock(m_subscribersMutex);
    const int id = m_nextId++;
    m_subscribers.emplace_back(id, std::move(wake));
    return Subscription(this, id);
}

void Event::NotifySubscribers()
{
    // Held while the functions run, so that Unsubscribe waits for a call in progress.
    std::lock_guard lock(m_subscribersMutex);
    for (const auto& subscriber : m_subscribers)
        subscriber.second();
}

void Event::Unsubscribe(int id)
{
    std::lock_guard lock(m_subscribersMutex);
    std::erase_if(m_subscribers, [id](const auto& subscriber) { return subscriber.first == id; });
}

Event::Subscription::Subscription(Subscription&& other) noexcept : m_event(other.m_event), m_id(other.m_id)
{
    // Emptied so that the moved-from object's destructor does not end the subscription now held
    // here.
    other.m_event = nullptr;
}

Event::Subscription& Event::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // The subscription held so far ends first; otherwise its entry would stay listed with no
        // owner to remove it.
        if (m_event)
            m_event->Unsubscribe(m_id);
        m_event = other.m_event;
        m_id = other.m_id;
        other.m_event = nullptr;
    }
    return *this;
}

Event::Subscription::~Subscription()
{
    if (m_event)
        m_event->Unsubscribe(m_id);
}
