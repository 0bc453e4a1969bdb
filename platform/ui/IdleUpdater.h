#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs a refresh when the event loop has nothing left to do, as a desktop program refreshes its
// toolbar and status bar "on idle", but only after something the refresh shows may have changed:
// the owner calls Invalidate for the changes it is told of, and every input event (keys, mouse,
// wheel, focus, drops) counts as one, since any of them may change a selection or a state. An
// idle program therefore stays asleep. A busy loop goes idle very often, so refreshes are at
// least minimumGap apart; the last change of a burst is still shown, by a refresh when the gap is
// over.
class IdleUpdater : public QObject
{
    Q_OBJECT

public:
    IdleUpdater(std::function<void()> refresh, int minimumGapMs, QObject* parent = nullptr);
    ~IdleUpdater() override;

    // Something the refresh shows may have changed: refresh when the event loop is next idle.
    void Invalidate() { m_pending = true; }
    bool IsPending() const { return m_pending; }
    // Refreshes at once (after a crawl ends the panes must show the idle state without waiting).
    void RunNow();
    // How many refreshes have run.
    int RefreshCount() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAboutToBlock();

    std::function<void()> m_refresh;
    int m_minimumGapMs;
    QElapsedTimer m_sinceLast;
    QTimer m_trailing;
    bool m_running = false;
    bool m_pending = true; // the first idle moment shows the start state
    int m_count = 0;
};
