#pragma once

#include "engine/CrawlHost.h"
#include "shell/ui/FrameContext.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

class CCrawlController;
class FrameStatus;

// The crawl controller's host in the desktop program: the frame's timers 103, 109 and 110, its
// command route for the commands the controller sends itself, and the status bar.
class DesktopCrawlHost : public QObject, public CrawlHost
{
    Q_OBJECT

public:
    DesktopCrawlHost(FrameContext context, FrameStatus& status);
    ~DesktopCrawlHost() override;

    void Attach(CCrawlController* controller) { m_controller = controller; }

    void StartTimer(int timerId, std::chrono::milliseconds interval) override;
    void StopTimer(int timerId) override;
    void SendCommand(Command commandId) override;
    void ShowIdleMessage() override;
    void RunIdleUpdate() override;
    void RedrawURLList() override;
    // The views follow a crawl twenty times a second: often enough to look live, seldom enough
    // that a fast crawl is not held up by redrawing them for each page.
    std::chrono::milliseconds ViewUpdatePeriod() const override { return std::chrono::milliseconds(50); }
    void StartAnimation() override;
    void ShowNextAnimationFrame() override;
    void StopAnimation() override;
    void ShowElapsedTime(int64_t seconds) override;
    // A crawl that ran at least NoticeAfter() while the window was not active is told in the
    // desktop's notification area.
    void CrawlEnded(const CQueryItem& search, const CrawlOutcome& outcome, int64_t seconds) override;

    bool IsTimerRunning(int timerId) const;
    // The period of a running timer; zero when it does not run.
    std::chrono::milliseconds TimerInterval(int timerId) const;
    std::chrono::seconds NoticeAfter() const { return m_noticeAfter; }
    void SetNoticeAfter(std::chrono::seconds least) { m_noticeAfter = least; }

private:
    FrameContext m_context;
    FrameStatus& m_status;
    CCrawlController* m_controller = nullptr;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
    std::chrono::seconds m_noticeAfter{30}; // a crawl shorter than this is watched, not waited for
};
