/*
 * Carries signals from the handler to the event loop through a non-blocking pipe: OnSignal writes
 * one byte, the notifier wakes, and OnReadable emits Received for each byte. The handler finds the
 * pipe through g_writeEnd, which is why only one instance can exist at a time.
 */
#include "platform/ui/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int Handled[] = {SIGTERM, SIGHUP};
// The write end of the pipe, for the handler; -1 while no instance exists.
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int signal)
{
    // write may change errno under the code the signal interrupted.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: a signal is already waiting to be handled.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &number, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Set before the handlers are installed, so that the first signal already finds the pipe.
    g_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);

    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : Handled)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    // The handlers go first; a later signal must not write to a closed descriptor.
    for (const int signal : Handled)
        std::signal(signal, SIG_DFL);
    g_writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::OnReadable()
{
    unsigned char number = 0;
    // Empties the pipe; once it is empty, the non-blocking read returns -1 and ends the loop.
    while (::read(m_pipe[0], &number, 1) == 1)
        Q_EMIT Received(number);
}
