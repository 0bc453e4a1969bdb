/*
 * Keeps the sum of finished holds and the start of the current one, and subtracts both from the
 * time since the start.
 */
#include "engine/CrawlClock.h"

#include <algorithm>

void CrawlClock::Start(Clock::time_point now)
{
    m_start = now;
    m_stopped.reset();
    m_held = {};
    m_holds = 0;
}

void CrawlClock::Stop(Clock::time_point now)
{
    // Only the first Stop counts; a repeated one does not move the end.
    if (!m_stopped)
        m_stopped = now;
}

void CrawlClock::SetHold(Hold hold, bool held, Clock::time_point now)
{
    const unsigned before = m_holds;
    // Each kind of hold is one bit, so only the first set and the last cleared touch the sums.
    m_holds = held ? (m_holds | unsigned(hold)) : (m_holds & ~unsigned(hold));
    if (before == 0 && m_holds != 0)
        m_heldSince = now;
    else if (before != 0 && m_holds == 0)
        m_held += now - m_heldSince;
}

std::chrono::milliseconds CrawlClock::Working(Clock::time_point now) const
{
    if (m_stopped)
        now = std::min(now, *m_stopped);
    Clock::duration held = m_held;
    if (m_holds != 0)
        held += now - m_heldSince;
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start - held);
}

int64_t CrawlClock::WorkingSeconds(Clock::time_point now) const
{
    // 1499 ms give 1, 1500 ms give 2.
    return (Working(now).count() + 500) / 1000;
}
