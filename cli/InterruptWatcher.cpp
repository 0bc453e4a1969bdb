/*
 * Blocks the chosen signals where it is constructed and takes them one at a time with sigwait on
 * its own thread.
 */
#include "cli/InterruptWatcher.h"

#include <pthread.h>
#include <signal.h>

namespace
{

sigset_t InterruptSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

InterruptWatcher::InterruptWatcher(std::function<void(int)> onInterrupt) : m_onInterrupt(std::move(onInterrupt))
{
    const sigset_t set = InterruptSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread(&InterruptWatcher::Watch, this);
}

InterruptWatcher::~InterruptWatcher()
{
    m_ending = true;
    // Watch tests the flag only after sigwait returns, so the flag is set first and this SIGINT
    // then wakes the thread to end.
    pthread_kill(m_thread.native_handle(), SIGINT);
    m_thread.join();
}

void InterruptWatcher::Watch()
{
    const sigset_t set = InterruptSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0 || m_ending)
            return;
        ++m_count;
        m_onInterrupt(signal);
    }
}
