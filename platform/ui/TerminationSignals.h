#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGHUP (a session logout, a service manager, a closed terminal) into a Qt
// signal on the user-interface thread. The handler only writes the signal's number into a pipe,
// the one thing a handler may safely do; the pipe's notifier reports it from the event loop, also
// from the loop of a modal dialog. One instance at a time; its destructor restores the default
// handling.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

Q_SIGNALS:
    void Received(int signal);

private:
    void OnReadable();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
