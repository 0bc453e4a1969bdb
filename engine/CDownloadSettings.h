#pragma once

#include "engine/CrawlPoliteness.h"

#include <algorithm>
#include <cstdint>
#include <string>

class ConnectedState;
class Event;
class FetchBeginNotices;
class NotifyTarget;
class Prompter;
class RobotsCache;

// The configuration every downloader of a pool receives. The pointers are not owned; the events
// belong to the dispatcher and the downloaders only read them.
struct CDownloadSettings {
    NotifyTarget* notifyTarget = nullptr;      // gets WM_DOWNLOAD_BEGIN and WM_DOWNLOAD_DONE; none: no messages
    FetchBeginNotices* beginNotices = nullptr; // takes the WM_DOWNLOAD_BEGINs that need no answer; none: all are sent
    Event* stopEvent = nullptr;                // set while the pool is stopping
    Event* pauseEvent = nullptr;               // set while the pool is paused
    int32_t timeout = 30000;                   // milliseconds without data before a request fails
    int64_t fetchTimeLimit = 300000;           // milliseconds a whole fetch may take, paused time not counted
    int32_t proxyPort = 0;
    bool useSystemProxy = true;               // the environment's proxies (http_proxy, no_proxy) decide
    std::string proxyHost;                    // the named proxy; empty for a direct connection
    std::string userAgent;                    // empty: one is drawn from the table for each fetch
    bool allowHttps = false;                  // https addresses are fetched, not ended with URLCode::UnsupportedScheme
    std::string caFile;                       // certificate authorities to trust, "" for the system's
    bool compressed = true;                   // ask for pages compressed in every encoding libcurl decodes
    Prompter* prompter = nullptr;             // asks the go-online question
    ConnectedState* connectedState = nullptr; // none: connected
    CrawlPoliteness politeness;
    RobotsCache* robots = nullptr; // the dispatcher's, while robots.txt is respected
};

// The fetch time limit from the setting's seconds: at least one second, so that no stored value
// lets a fetch run forever.
inline int64_t FetchTimeLimitFromSeconds(int seconds)
{
    return int64_t(std::max(1, seconds)) * 1000;
}
