#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// A crawl's working time: the time since it started, less the time it was held, paused or waiting
// for the answer to a question. Holds of different kinds may overlap; time under any of them counts
// once.
class CrawlClock
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Hold : unsigned { Paused = 1, Question = 2 };

    // Starts counting from now, with no hold.
    void Start(Clock::time_point now = Clock::now());
    // Stops counting: the working time stays as it is now until the next Start.
    void Stop(Clock::time_point now = Clock::now());
    void SetHold(Hold hold, bool held, Clock::time_point now = Clock::now());
    bool Held() const { return m_holds != 0; }

    std::chrono::milliseconds Working(Clock::time_point now = Clock::now()) const;
    // Working time in whole seconds, rounded to the nearest.
    int64_t WorkingSeconds(Clock::time_point now = Clock::now()) const;

private:
    Clock::time_point m_start;
    std::optional<Clock::time_point> m_stopped;
    Clock::time_point m_heldSince;
    Clock::duration m_held{};
    unsigned m_holds = 0;
};
