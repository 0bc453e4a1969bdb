#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Turns Ctrl-C (SIGINT) into a call on a thread of its own, so that the reaction may take locks
// and wake the message loop, which a signal handler may not. Construct it before any other
// thread starts: SIGINT is blocked in the constructing thread, and the threads started later
// inherit that, so the watcher is the only one that receives it.
class InterruptWatcher
{
public:
    // onInterrupt runs on the watcher's thread, once per SIGINT.
    explicit InterruptWatcher(std::function<void()> onInterrupt);
    ~InterruptWatcher();
    InterruptWatcher(const InterruptWatcher&) = delete;
    InterruptWatcher& operator=(const InterruptWatcher&) = delete;

    int Count() const { return m_count.load(); }

private:
    void Watch();

    std::function<void()> m_onInterrupt;
    std::atomic<bool> m_ending{false};
    std::atomic<int> m_count{0};
    std::thread m_thread;
};
