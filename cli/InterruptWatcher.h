#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Turns Ctrl-C (SIGINT), SIGTERM and SIGHUP (a logout, a closed terminal, a service manager) into a
// call on a thread of its own, so that the reaction may take locks and wake the message loop, which
// a signal handler may not. Construct it before any other thread starts: the signals are blocked
// in the constructing thread, and the threads started later inherit that, so the watcher is the
// only one that receives them.
class InterruptWatcher
{
public:
    // onInterrupt runs on the watcher's thread, once per signal, with the signal's number.
    explicit InterruptWatcher(std::function<void(int signal)> onInterrupt);
    ~InterruptWatcher();
    InterruptWatcher(const InterruptWatcher&) = delete;
    InterruptWatcher& operator=(const InterruptWatcher&) = delete;

    int Count() const { return m_count.load(); }

private:
    void Watch();

    std::function<void(int)> m_onInterrupt;
    std::atomic<bool> m_ending{false};
    std::atomic<int> m_count{0};
    std::thread m_thread;
};
