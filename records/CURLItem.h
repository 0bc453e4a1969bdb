#pragma once

#include <cstdint>
#include <string>

// Where a URL record stands in the crawl.
enum URLState : int32_t {
    URL_STATE_NONE = 0,    // read from a file with state 0; never queued, never counted per host
    URL_STATE_WAITING = 1, // created and queued, or waiting to be queued by the next Start
    URL_STATE_LOADING = 2, // a fetcher has begun this URL
    URL_STATE_DONE = 3,    // the fetch ended and was processed; Code tells how
};

// Error numbers carried in CURLItem::Code. They keep WinInet's values because records store them.
namespace URLCode
{
inline constexpr int32_t Ok = 0;
inline constexpr int32_t OfflineCancelled = 12000; // the user would not go online; the crawl stops
inline constexpr int32_t Timeout = 12002;
inline constexpr int32_t InternalError = 12004;     // a failure with no nearer number
inline constexpr int32_t UnsupportedScheme = 12005; // not http, or no host and path
inline constexpr int32_t NameNotResolved = 12007;
inline constexpr int32_t InvalidCA = 12045; // an https server's certificate did not verify
inline constexpr int32_t Cancelled = 12017; // stopped by the user, or stored while loading
inline constexpr int32_t CannotConnect = 12029;
inline constexpr int32_t ConnectionAborted = 12030;
inline constexpr int32_t ConnectionReset = 12031;
inline constexpr int32_t InvalidServerResponse = 12152;
inline constexpr int32_t RedirectFailed = 12156;
inline constexpr int32_t SecurityChannelError = 12157;
// The program's own outcomes of polite crawling, outside WinInet's range.
inline constexpr int32_t RobotsDisallowed = 13001;  // robots.txt does not allow the page
inline constexpr int32_t RobotsUnreachable = 13002; // the host's robots.txt could not be read: nothing is fetched
inline constexpr int32_t RetryLater = 13003;        // the server asked to wait (Retry-After); fetched again after it
} // namespace URLCode

// One URL found while running a search. Records are created, changed and deleted on the
// user-interface thread only; workers report through messages.
struct CURLItem {
    int32_t ID = 0;
    CURLItem* Parent = nullptr; // the record of the page the link was found on; not owned
    std::string Title;
    std::string Keywords;
    std::string Description;
    std::string URL;
    std::string Name; // the anchor text that pointed here
    int32_t DepthLevel = 0;
    int32_t Length = 0;
    int32_t Code = URLCode::Ok;
    int32_t State = URL_STATE_WAITING;
    int TreeItem = -1; // the URL tree's handle for this record; owned by that view
    int32_t Deleted = 0;
    int32_t Status = 0; // the HTTP status of the last fetch's final answer; 0 when none came

    int32_t ParentID() const { return Parent ? Parent->ID : -1; }
};

// A stored state as it is held in memory once read back: 2 means the program ended while the page
// was loading, which counts as cancelled.
inline void ApplyStoredState(CURLItem& item, int32_t storedState)
{
    switch (storedState) {
    case URL_STATE_NONE:
    case URL_STATE_DONE:
        item.State = storedState;
        break;
    case URL_STATE_LOADING:
        item.State = URL_STATE_DONE;
        item.Code = URLCode::Cancelled;
        break;
    default:
        item.State = URL_STATE_WAITING;
        break;
    }
}
