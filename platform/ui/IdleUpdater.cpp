/*
 * Runs the refresh callback just before the event loop blocks, if something marked it pending.
 * Input events seen by the application-wide filter set that mark, and OnAboutToBlock either
 * refreshes at once or arms a single-shot timer for the rest of the gap. Both paths end in RunNow,
 * which restarts the gap.
 */
#include "platform/ui/IdleUpdater.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

IdleUpdater::IdleUpdater(std::function<void()> refresh, int minimumGapMs, QObject* parent)
    : QObject(parent), m_refresh(std::move(refresh)), m_minimumGapMs(minimumGapMs)
{
    m_trailing.setSingleShot(true);
    connect(&m_trailing, &QTimer::timeout, this, &IdleUpdater::RunNow);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleUpdater::OnAboutToBlock);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

IdleUpdater::~IdleUpdater()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void IdleUpdater::RunNow()
{
    // A refresh that runs a nested event loop or calls RunNow itself must not start a second one
    // inside the first.
    if (m_running)
        return;
    m_running = true;
    // Cleared before the callback, so that a change reported during the refresh stays pending for
    // the next one.
    m_pending = false;
    m_trailing.stop();
    m_sinceLast.start();
    ++m_count;
    m_refresh();
    m_running = false;
}

bool IdleUpdater::eventFilter(QObject* watched, QEvent* event)
{
    // What the user does; not paints, layouts or timers, which the refresh itself causes.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchEnd:
    case QEvent::FocusIn:
    case QEvent::Drop:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        m_pending = true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleUpdater::OnAboutToBlock()
{
    // An armed timer already covers the pending change.
    if (!m_pending || m_running || m_trailing.isActive())
        return;
    // With a gap of 200 ms and 150 ms elapsed, the timer waits 50 ms.
    if (!m_sinceLast.isValid() || m_sinceLast.elapsed() >= m_minimumGapMs)
        RunNow();
    else
        m_trailing.start(int(m_minimumGapMs - m_sinceLast.elapsed()));
}
