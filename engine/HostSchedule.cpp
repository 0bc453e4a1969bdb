/*
 * Decides which queued URL may be requested next by keeping, for each host, its parked URLs,
 * running fetches and earliest next time. TakeReady moves URLs from the queue to a fetch or to
 * their host's parked list, and each URL taken should be matched by one Finished call, which frees
 * the host again. A host with parked URLs is listed in m_ready, entered in m_waiting under its
 * time, or left for its running fetch to reschedule. Entries in both collections can go stale, so
 * they are checked again when they are used.
 */
#include "engine/HostSchedule.h"

#include "records/URLText.h"

#include <algorithm>

// Also forgets all hosts and parked URLs, so it belongs before a crawl and not during one.
void HostSchedule::Configure(const CrawlPoliteness& politeness)
{
    m_politeness = politeness;
    Reset();
}

std::string HostSchedule::HostOf(const std::string& url)
{
    // Lower-cased so that one host written in different letter case shares one entry and one
    // delay.
    return LowerCase(GetHostPrefix(url));
}

bool HostSchedule::OneAtATime(const Host& host) const
{
    // Until the first fetch of a host has ended its robots.txt is being read; more requests would
    // only wait for it, or read it twice.
    return host.delayMs > 0 || m_politeness.hostDelayMs > 0 || (m_politeness.respectRobots && !host.fetchedOnce);
}

bool HostSchedule::CanGo(const Host& host, Clock::time_point now) const
{
    return host.readyAt <= now && !(OneAtATime(host) && host.inFlight > 0);
}

// m_ready is keyed by the sequence a host was listed under, so this must run before its front
// parked URL changes.
void HostSchedule::Unlist(const std::string& key, Host& host)
{
    if (host.listedAs) {
        m_ready.erase({*host.listedAs, key});
        host.listedAs.reset();
    }
}

void HostSchedule::Schedule(const std::string& key, Host& host, Clock::time_point now)
{
    if (host.parked.empty())
        return;
    if (CanGo(host, now)) {
        if (!host.listedAs) {
            host.listedAs = host.parked.front().sequence;
            m_ready.emplace(*host.listedAs, key);
        }
        return;
    }
    if (OneAtATime(host) && host.inFlight > 0)
        return; // the end of the running fetch schedules it again
    // A priority queue cannot drop an entry from its middle, so a changed time adds a second one;
    // waitingAt tells which is current. An equal time means the entry is already there.
    if (host.waitingAt != host.readyAt) {
        host.waitingAt = host.readyAt;
        m_waiting.emplace(host.readyAt, key);
    }
}

void HostSchedule::PromoteDue(Clock::time_point now)
{
    while (!m_waiting.empty() && m_waiting.top().first <= now) {
        const Waiting due = m_waiting.top();
        m_waiting.pop();
        const auto found = m_hosts.find(due.second);
        if (found == m_hosts.end() || found->second.waitingAt != due.first)
            continue; // replaced by a later time
        // The entry has been popped; the minimum time records that the host has none left in
        // m_waiting.
        found->second.waitingAt = Clock::time_point::min();
        Schedule(found->first, found->second, now);
    }
}

std::optional<HostSchedule::Taken> HostSchedule::TakeReady(CURLQueue& queue, Clock::time_point now)
{
    if (!Active()) {
        if (queue.Count() == 0)
            return std::nullopt;
        return Taken{queue.TakeHead(), false};
    }
    PromoteDue(now);
    // Parked URLs were queued before anything still in the queue, so they go first.
    while (!m_ready.empty()) {
        // Copied, because Unlist erases the set element that holds the key.
        const std::string key = m_ready.begin()->second;
        Host& host = m_hosts[key];
        Unlist(key, host);
        if (host.parked.empty())
            continue;
        // The host's ready time may have moved after it was listed, for example when another of
        // its fetches ended with a delay.
        if (!CanGo(host, now)) {
            Schedule(key, host, now);
            continue;
        }
        Parked next = std::move(host.parked.front());
        host.parked.pop_front();
        --m_parkedCount;
        ++host.inFlight;
        // Lists the host again under its next parked URL, unless the fetch just counted now blocks
        // it.
        Schedule(key, host, now);
        return Taken{std::move(next.target), next.retry};
    }
    // This can empty the queue into the parked lists, so an empty queue alone does not mean that
    // no work is left. With a1, a2, b1 queued and one request per host, the first call returns a1;
    // the second parks a2 and returns b1.
    while (queue.Count() > 0) {
        RecordURL target = queue.TakeHead();
        const std::string key = HostOf(target.url);
        Host& host = m_hosts[key];
        if (host.parked.empty() && CanGo(host, now)) {
            ++host.inFlight;
            return Taken{std::move(target), false};
        }
        host.parked.push_back({m_nextSequence++, std::move(target), false});
        ++m_parkedCount;
        Schedule(key, host, now);
    }
    return std::nullopt;
}

std::optional<HostSchedule::Clock::time_point> HostSchedule::NextReadyTime()
{
    // Drops outdated entries from the top, so the dispatcher is not woken for a time that no
    // longer holds.
    while (!m_waiting.empty()) {
        const Waiting& top = m_waiting.top();
        const auto found = m_hosts.find(top.second);
        if (found != m_hosts.end() && found->second.waitingAt == top.first)
            return top.first;
        m_waiting.pop();
    }
    return std::nullopt;
}

void HostSchedule::Finished(const std::string& url, Clock::time_point now, int delayMs)
{
    if (!Active())
        return;
    const std::string key = HostOf(url);
    const auto found = m_hosts.find(key);
    if (found == m_hosts.end())
        return;
    Host& host = found->second;
    if (host.inFlight > 0)
        --host.inFlight;
    host.fetchedOnce = true;
    host.delayMs = std::max(0, delayMs);
    // The later time wins: a fetch ending at 10 s with a delay of 2000 ms gives 12 s, but a
    // deferral until 40 s stays in force.
    if (host.delayMs > 0)
        host.readyAt = std::max(host.readyAt, now + std::chrono::milliseconds(host.delayMs));
    Schedule(key, host, now);
}

void HostSchedule::Defer(const RecordURL& target, Clock::time_point until, Clock::time_point now)
{
    const std::string key = HostOf(target.url);
    Host& host = m_hosts[key];
    host.readyAt = std::max(host.readyAt, until);
    // The URL pushed below becomes the front with sequence 0, so a listing under the old front's
    // sequence has to go first.
    Unlist(key, host);
    // Ahead of the host's other URLs: it was queued before them.
    host.parked.push_front({0, target, true});
    ++m_parkedCount;
    Schedule(key, host, now);
}

void HostSchedule::ClearParked()
{
    for (auto& [key, host] : m_hosts) {
        host.parked.clear();
        host.listedAs.reset();
        // Must be cleared together with m_waiting: Schedule would otherwise take the old time for
        // an existing entry and never add the host again. Running counts and delays stay, as
        // Finished still needs them.
        host.waitingAt = Clock::time_point::min();
    }
    m_ready.clear();
    m_waiting = {};
    m_parkedCount = 0;
}

void HostSchedule::Reset()
{
    m_hosts.clear();
    m_ready.clear();
    m_waiting = {};
    m_parkedCount = 0;
}
