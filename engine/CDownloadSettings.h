#pragma once

#include "engine/CrawlPoliteness.h"

#include <cstdint>
#include <string>

class ConnectedState;
class Event;
class FetchBeginNotices;
class NotifyTarget;
class Prompter;
class RobotsCache;

// What every downloader of a pool fetches with, as the user chose it.
struct FetchSettings {
    int64_t fetchTimeLimit = 300000; // milliseconds a whole fetch may take, paused time not counted
    bool useSystemProxy = true;      // the environment's proxies (http_proxy, no_proxy) decide
    std::string proxyHost;           // the named proxy; empty for a direct connection
    int32_t proxyPort = 0;
    std::string userAgent;   // empty: one is drawn from the table for each fetch
    bool allowHttps = false; // https addresses are fetched, not ended with URLCode::UnsupportedScheme
    std::string caFile;      // certificate authorities to trust, "" for the system's
    bool compressed = true;  // ask for pages compressed in every encoding libcurl decodes
    CrawlPoliteness politeness;

    bool operator==(const FetchSettings&) const = default;
};

// The configuration every downloader of a pool receives: the user's choices (CrawlSettings::fetch)
// and the wiring the controller and the dispatcher fill in. The pointers are not owned; the events
// belong to the dispatcher and the downloaders only read them.
struct CDownloadSettings : FetchSettings {
    NotifyTarget* notifyTarget = nullptr;      // gets WM_DOWNLOAD_BEGIN and WM_DOWNLOAD_DONE; none: no messages
    FetchBeginNotices* beginNotices = nullptr; // takes the WM_DOWNLOAD_BEGINs that need no answer; none: all are sent
    Event* stopEvent = nullptr;                // set while the pool is stopping
    Event* pauseEvent = nullptr;               // set while the pool is paused
    int32_t timeout = 30000;                   // milliseconds without data before a request fails
    Prompter* prompter = nullptr;              // asks the go-online question
    ConnectedState* connectedState = nullptr;  // none: connected
    RobotsCache* robots = nullptr;             // the dispatcher's, while robots.txt is respected
};
