/*
 * Carries the crawl controller's requests to the desktop: timers become QTimer objects that call
 * back into the controller, and displays go to the status bar, the URL list or a notification.
 * Attach must supply the controller before a timer tick can reach it; until then a tick only asks
 * for a refresh. The status bar and the URL list may be absent, and requests for them then do
 * nothing.
 */
#include "shell/ui/DesktopCrawlHost.h"

#include "engine/CCrawlController.h"
#include "engine/CommandStates.h"
#include "platform/DisplayText.h"
#include "platform/ui/CommandActions.h"
#include "platform/ui/DesktopNotification.h"
#include "records/CQueryItem.h"
#include "records/CrawlOutcome.h"
#include "shell/ui/FrameStatus.h"
#include "views/CURLListView.h"
#include "widgets/StatusBarPanes.h"

DesktopCrawlHost::DesktopCrawlHost(FrameContext context, FrameStatus& status)
    : m_context(std::move(context)), m_status(status)
{
}

DesktopCrawlHost::~DesktopCrawlHost() = default;

void DesktopCrawlHost::StartTimer(int timerId, std::chrono::milliseconds interval)
{
    // An id not seen before gets an empty entry here, filled once below, so a later start reuses
    // the timer and its connection.
    std::unique_ptr<QTimer>& timer = m_timers[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        connect(timer.get(), &QTimer::timeout, this, [this, timerId] {
            if (m_controller)
                m_controller->OnTimer(timerId);
            // The progress pane's pages per second changes with the time alone.
            m_context.refreshWhenIdle();
        });
    }
    // On a running timer this begins the period anew with the given interval.
    timer->start(interval);
}

void DesktopCrawlHost::StopTimer(int timerId)
{
    const auto found = m_timers.find(timerId);
    if (found != m_timers.end())
        found->second->stop();
}

bool DesktopCrawlHost::IsTimerRunning(int timerId) const
{
    const auto found = m_timers.find(timerId);
    return found != m_timers.end() && found->second->isActive();
}

std::chrono::milliseconds DesktopCrawlHost::TimerInterval(int timerId) const
{
    // The check comes first, so at() is reached only for an id that is in the map.
    return IsTimerRunning(timerId) ? m_timers.at(timerId)->intervalAsDuration() : std::chrono::milliseconds(0);
}

void DesktopCrawlHost::SendCommand(Command commandId)
{
    m_context.actions->Execute(commandId);
}

void DesktopCrawlHost::ShowIdleMessage()
{
    if (StatusBarPanes* panes = m_context.statusBar)
        panes->SetMessageText(m_status.IdleMessage());
}

void DesktopCrawlHost::RunIdleUpdate()
{
    m_context.runIdleUpdate();
}

void DesktopCrawlHost::RedrawURLList()
{
    // Coalesced with the other pages that finish before the next paint.
    if (CURLListView* list = m_context.urlList)
        list->viewport()->update();
}

void DesktopCrawlHost::StartAnimation()
{
    m_status.StartAnimation();
}

void DesktopCrawlHost::ShowNextAnimationFrame()
{
    m_status.NextAnimationFrame();
}

void DesktopCrawlHost::StopAnimation()
{
    m_status.StopAnimation();
}

void DesktopCrawlHost::ShowElapsedTime(int64_t seconds)
{
    if (StatusBarPanes* panes = m_context.statusBar)
        panes->SetPaneText(StatusBarPanes::Elapsed, QString::fromStdString(CommandStates::ElapsedText(seconds)));
}

void DesktopCrawlHost::CrawlEnded(const CQueryItem& search, const CrawlOutcome& outcome, int64_t seconds)
{
    // With the initial limit of 30, a crawl of 29 seconds stays silent, and one of 30 is announced
    // if the window is inactive.
    if (seconds < m_noticeAfter.count() || m_context.window.isActiveWindow())
        return;
    DesktopNotification::Send(QStringLiteral("\u201c%1\u201d has finished").arg(DisplayText(search.Name)),
                              QString::fromStdString(outcome.Text()));
}
