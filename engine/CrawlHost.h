#pragma once

#include "platform/CommandIds.h"

#include <chrono>
#include <cstdint>

class CQueryItem;
struct CrawlOutcome;

// The crawl's timers, started and stopped by the crawl controller and run by its host.
namespace CrawlTimer
{
inline constexpr int Elapsed = 103;    // each second during a crawl: the elapsed time
inline constexpr int Animation = 109;  // every 400 ms during a crawl: the next animation frame
inline constexpr int AutoSave = 110;   // every "AutoSaveMin" minutes during a crawl: Save All
inline constexpr int ViewUpdate = 111; // once, a host's ViewUpdatePeriod after news for the views
} // namespace CrawlTimer

// What the crawl controller needs of the window it works for: the desktop main frame, or a
// headless host for the command-line tool and the tests. All calls come on the user-interface
// thread.
class CrawlHost
{
public:
    virtual ~CrawlHost() = default;

    // A started timer calls the controller's OnTimer every interval until stopped; starting it again
    // restarts it.
    virtual void StartTimer(int timerId, std::chrono::milliseconds interval) = 0;
    virtual void StopTimer(int timerId) = 0;

    // Sends a command to the frame as the menu would: it runs only when its enabling rule allows.
    virtual void SendCommand(Command commandId) = 0;

    // Shows the status bar's idle message, which the frame turns into the crawl's state message.
    virtual void ShowIdleMessage() = 0;
    // Runs one idle update of commands and panes at once.
    virtual void RunIdleUpdate() = 0;
    // Redraws the URL list pane at once.
    virtual void RedrawURLList() = 0;
    // How long the crawl gathers news of its records before it tells the views; zero: at once.
    virtual std::chrono::milliseconds ViewUpdatePeriod() const { return {}; }

    // The status-bar animation: frame 0 when a crawl starts, the next frame on each tick, removed
    // when the crawl ends.
    virtual void StartAnimation() = 0;
    virtual void ShowNextAnimationFrame() = 0;
    virtual void StopAnimation() = 0;
    // The elapsed-time pane during a crawl.
    virtual void ShowElapsedTime(int64_t seconds) = 0;
    // A crawl of search has ended after that much working time; outcome tells what came of it.
    virtual void CrawlEnded(const CQueryItem& /*search*/, const CrawlOutcome& /*outcome*/, int64_t /*seconds*/) {}
};
