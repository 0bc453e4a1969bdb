#include "platform/ui/IdleUpdater.h"

#include <QAbstractEventDispatcher>
#include <QThread>

IdleUpdater::IdleUpdater(std::function<void()> refresh, int minimumGapMs, QObject* parent)
    : QObject(parent), m_refresh(std::move(refresh)), m_minimumGapMs(minimumGapMs)
{
    m_trailing.setSingleShot(true);
    connect(&m_trailing, &QTimer::timeout, this, &IdleUpdater::RunNow);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleUpdater::OnAboutToBlock);
}

void IdleUpdater::RunNow()
{
    if (m_running)
        return;
    m_running = true;
    m_trailing.stop();
    m_sinceLast.start();
    m_refresh();
    m_running = false;
}

void IdleUpdater::OnAboutToBlock()
{
    if (m_running || m_trailing.isActive())
        return;
    if (!m_sinceLast.isValid() || m_sinceLast.elapsed() >= m_minimumGapMs)
        RunNow();
    else
        m_trailing.start(int(m_minimumGapMs - m_sinceLast.elapsed()));
}
