#pragma once

#include "platform/CommandTarget.h"

#include <cstdint>
#include <ctime>
#include <string>

struct CQueryItem;

// The crawl as the enabling rules see it, taken from the dispatcher each time it is needed.
struct CrawlStatus {
    bool crawling = false; // downloads in progress or URLs queued
    bool paused = false;
    bool stopping = false; // stop signalled and a download still running
};

// How far a running crawl has come, from the crawl controller's own counts.
struct CrawlProgress {
    int64_t waiting = 0; // queued or being fetched
    int64_t done = 0;    // pages fetched in this crawl, failed ones included
    int64_t failed = 0;  // pages and checked records
    double pagesPerSecond = 0;
    int64_t checked = 0;       // records checked in this crawl, failed ones included
    int64_t receivedBytes = 0; // body bytes that came over the connections, compressed as sent
    int64_t decodedBytes = 0;  // the same bodies as decoded: what the pages hold
};

namespace CommandStates
{

// The main frame's enabling rules. Returns false for a command the frame has no rule for.
bool FrameState(CommandState& state, const CrawlStatus& crawl, const CQueryItem* activeSearch);

// The text of status pane 0 in place of the idle message.
std::string StateMessage(const CrawlStatus& crawl);

std::string PagesSelectedText(int64_t shown, int64_t total);
// visited counts pages; checked records, counted apart, are named when there are any.
std::string PagesVisitedText(int64_t visited, int64_t total, int64_t checked = 0);
std::string DownloadedText(int64_t kbytes);
// "3.1 MB received for 6.8 MB of pages": what a crawl moved against what its pages hold; "" when
// it fetched no body.
std::string TrafficText(const CrawlProgress& progress);
// The status bar's progress pane during a crawl.
std::string CrawlProgressText(const CrawlProgress& progress);
// Hours, minutes and seconds of the span; whole days are not shown, a negative span reads as zero.
std::string ElapsedText(int64_t seconds);
// Pane 4 outside a crawl: the active search's EndTime minus its StartTime.
std::string ElapsedText(const CQueryItem& search);

} // namespace CommandStates
