/*
 * Joins the message loop to the crawl controller and keeps what the controller wants shown as
 * plain values. Attach installs the loop's two handlers, so until it is called no message or timer
 * reaches a controller. Commands, including those the controller sends itself, go through the
 * command route and its rules.
 */
#include "engine/HeadlessCrawlHost.h"

#include "engine/CCrawlController.h"
#include "engine/CommandStates.h"
#include "platform/CommandIds.h"
#include "platform/HeadlessMessageLoop.h"

HeadlessCrawlHost::HeadlessCrawlHost(HeadlessMessageLoop& loop, CBrenvaleDoc& document)
    : m_loop(loop), m_documentCommands(document), m_route([this] {
          // The list is built when the route calls this, so it picks up the controller that Attach
          // sets later; before that its first entry is null.
          return std::vector<CommandTarget*>{m_controller, &m_documentCommands};
      })
{
}

HeadlessCrawlHost::~HeadlessCrawlHost()
{
    // Both handlers capture this object, and the loop is only referenced here, so it must not keep
    // them once the object is gone.
    m_loop.SetMessageHandler(nullptr);
    m_loop.SetTimerHandler(nullptr);
}

void HeadlessCrawlHost::Attach(CCrawlController& controller)
{
    m_controller = &controller;
    m_loop.SetMessageHandler([this](int message, CHttpDownloader* downloader) {
        m_controller->OnMessage(message, downloader);
        // Counted after the controller returns, so an observer finds the message handled and
        // already in MessageCount.
        ++m_messageCounts[message];
        if (m_messageObserver)
            m_messageObserver(message);
    });
    m_loop.SetTimerHandler([this](int timerId) { m_controller->OnTimer(timerId); });
}

bool HeadlessCrawlHost::Execute(int commandId)
{
    return m_route.Execute(commandId);
}

CommandState HeadlessCrawlHost::Query(int commandId) const
{
    return m_route.Query(commandId);
}

void HeadlessCrawlHost::StartTimer(int timerId, std::chrono::milliseconds interval)
{
    m_timers[timerId] = interval;
    m_loop.StartTimer(timerId, interval);
}

void HeadlessCrawlHost::StopTimer(int timerId)
{
    m_timers.erase(timerId);
    m_loop.StopTimer(timerId);
}

void HeadlessCrawlHost::SendCommand(int commandId)
{
    Execute(commandId);
}

void HeadlessCrawlHost::ShowIdleMessage()
{
    m_stateMessage = CommandStates::StateMessage(m_controller ? m_controller->Status() : CrawlStatus{});
}

void HeadlessCrawlHost::RunIdleUpdate()
{
    ShowIdleMessage();
}

void HeadlessCrawlHost::ShowElapsedTime(int64_t seconds)
{
    if (m_elapsedObserver)
        m_elapsedObserver(seconds);
}

int HeadlessCrawlHost::MessageCount(int message) const
{
    const auto found = m_messageCounts.find(message);
    return found == m_messageCounts.end() ? 0 : found->second;
}
