#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs a refresh when the event loop has nothing left to do, as a desktop program refreshes its
// toolbar and status bar "on idle". A busy loop goes idle very often, so refreshes are at least
// minimumGap apart; the last change of a burst is still shown, by a refresh when the gap is over.
class IdleUpdater : public QObject
{
    Q_OBJECT

public:
    IdleUpdater(std::function<void()> refresh, int minimumGapMs, QObject* parent = nullptr);

    // Refreshes at once (after a crawl ends the panes must show the idle state without waiting).
    void RunNow();

private:
    void OnAboutToBlock();

    std::function<void()> m_refresh;
    int m_minimumGapMs;
    QElapsedTimer m_sinceLast;
    QTimer m_trailing;
    bool m_running = false;
};
