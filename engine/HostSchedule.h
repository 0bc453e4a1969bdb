#pragma once

#include "engine/CURLQueue.h"
#include "engine/CrawlPoliteness.h"
#include "engine/RecordURL.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// The dispatcher's view of hosts while a crawl is polite: when each host may get its next request.
// A URL whose host must wait is parked here and the next one of the queue is looked at, so the
// workers stay busy with other hosts; parked URLs go first, oldest first, as soon as their host
// may be asked again. A host with a delay (the setting or its Crawl-delay), and with robots.txt
// respected a host whose first fetch has not ended yet, gets one request at a time.
//
// Ready times live in a priority queue, so the dispatcher sleeps until the earliest one instead of
// looking again and again. With politeness off it is the plain queue, first in, first out. It has
// no lock of its own: the dispatcher's lock guards it.
class HostSchedule
{
public:
    using Clock = std::chrono::steady_clock;
    struct Taken {
        RecordURL target;
        bool retry = false; // the one more try after a Retry-After
    };

    void Configure(const CrawlPoliteness& politeness);
    bool Active() const { return m_politeness.AnyOn(); }

    // The next URL that may be requested now, or none.
    std::optional<Taken> TakeReady(CURLQueue& queue, Clock::time_point now);
    // When the earliest parked URL that waits for its time may go, if any does.
    std::optional<Clock::time_point> NextReadyTime();
    // A fetch of url has ended; its host waits delayMs before its next request.
    void Finished(const std::string& url, Clock::time_point now, int delayMs);
    // The server asked to wait: target is tried once more, and its host asked again, not before until.
    void Defer(const RecordURL& target, Clock::time_point until, Clock::time_point now);
    size_t ParkedCount() const { return m_parkedCount; }
    // Drops every parked URL (the crawl stops); running fetches still end through Finished.
    void ClearParked();
    // Forgets every host: a new crawl begins, nothing is running.
    void Reset();

    static std::string HostOf(const std::string& url);

private:
    struct Parked {
        uint64_t sequence;
        RecordURL target;
        bool retry;
    };
    struct Host {
        Clock::time_point readyAt{};
        Clock::time_point waitingAt = Clock::time_point::min(); // its entry in m_waiting, if any
        int inFlight = 0;
        int delayMs = 0;
        bool fetchedOnce = false;
        std::deque<Parked> parked;
        std::optional<uint64_t> listedAs; // its key in m_ready, if listed
    };
    using Waiting = std::pair<Clock::time_point, std::string>;

    bool OneAtATime(const Host& host) const;
    bool CanGo(const Host& host, Clock::time_point now) const;
    // Lists a host with parked URLs where it belongs: ready now, or waiting for its time.
    void Schedule(const std::string& key, Host& host, Clock::time_point now);
    void Unlist(const std::string& key, Host& host);
    void PromoteDue(Clock::time_point now);

    CrawlPoliteness m_politeness;
    std::unordered_map<std::string, Host> m_hosts;
    std::set<std::pair<uint64_t, std::string>> m_ready; // by the sequence of their oldest parked URL
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<Waiting>> m_waiting;
    uint64_t m_nextSequence = 1;
    size_t m_parkedCount = 0;
};
