#pragma once

#include "engine/CrawlHost.h"
#include "platform/CommandRoute.h"
#include "store/DocumentCommands.h"

#include <functional>
#include <map>
#include <string>

class CBrenvaleDoc;
class CCrawlController;
class HeadlessMessageLoop;

// The crawl controller's host without a window, for the command-line tool and the tests: the
// headless message loop carries the crawl's messages and timers to the controller, and commands
// pass the same enabling rules as the menu's (Start, Pause and Stop are the controller's, Save All
// the document's). What a window would show is kept for the caller to read.
class HeadlessCrawlHost : public CrawlHost
{
public:
    HeadlessCrawlHost(HeadlessMessageLoop& loop, CBrenvaleDoc& document);
    ~HeadlessCrawlHost() override;
    HeadlessCrawlHost(const HeadlessCrawlHost&) = delete;
    HeadlessCrawlHost& operator=(const HeadlessCrawlHost&) = delete;

    // Sends the loop's messages and timers to controller from now on.
    void Attach(CCrawlController& controller);

    // Runs a command as the menu does, only when its enabling rule allows; true when it ran.
    bool Execute(Command commandId);
    CommandState Query(Command commandId) const;

    void StartTimer(int timerId, std::chrono::milliseconds interval) override;
    void StopTimer(int timerId) override;
    void SendCommand(Command commandId) override;
    void ShowIdleMessage() override;
    void RunIdleUpdate() override;
    void RedrawURLList() override {}
    void StartAnimation() override {}
    void ShowNextAnimationFrame() override {}
    void StopAnimation() override {}
    void ShowElapsedTime(int64_t seconds) override;
    // Zero unless set: with no views to follow the crawl, news of records goes out at once.
    std::chrono::milliseconds ViewUpdatePeriod() const override { return m_viewUpdatePeriod; }
    void SetViewUpdatePeriod(std::chrono::milliseconds period) { m_viewUpdatePeriod = period; }

    // Called after the controller has handled each message of the loop.
    void SetMessageObserver(std::function<void(int message)> observer) { m_messageObserver = std::move(observer); }
    // Called with the elapsed time each second of a crawl.
    void SetElapsedObserver(std::function<void(int64_t seconds)> observer) { m_elapsedObserver = std::move(observer); }

    bool IsTimerRunning(int timerId) const { return m_timers.contains(timerId); }
    // The period a running timer was started with; zero when it does not run.
    std::chrono::milliseconds TimerInterval(int timerId) const
    {
        const auto found = m_timers.find(timerId);
        return found == m_timers.end() ? std::chrono::milliseconds(0) : found->second;
    }
    int MessageCount(int message) const;
    // The state message the status bar would show in place of its idle message.
    const std::string& StateMessage() const { return m_stateMessage; }
    int SaveCount() const { return m_documentCommands.SaveCount(); }
    int SaveFailures() const { return m_documentCommands.SaveFailures(); }

private:
    HeadlessMessageLoop& m_loop;
    CCrawlController* m_controller = nullptr;
    DocumentCommands m_documentCommands;
    CommandRoute m_route;
    std::map<int, std::chrono::milliseconds> m_timers;
    std::map<int, int> m_messageCounts;
    std::string m_stateMessage = "Ready";
    std::function<void(int)> m_messageObserver;
    std::function<void(int64_t)> m_elapsedObserver;
    std::chrono::milliseconds m_viewUpdatePeriod{0};
};
