#pragma once

#include <cstdint>
#include <string>

// Where a URL record stands in the crawl. The files store these numbers.
enum class URLState : int32_t {
    None = 0,    // read from a file that stores 0; never queued, never counted per host
    Waiting = 1, // created and queued, or waiting to be queued by the next Start
    Loading = 2, // a fetcher has begun this URL
    Done = 3,    // the fetch ended and was processed; Code tells how
};

// Error numbers carried in CURLItem::Code. They keep WinInet's values because records store them;
// a number read from a file that is none of these stays as it is.
enum class URLCode : int32_t {
    Ok = 0,
    OfflineCancelled = 12000, // the user would not go online; the crawl stops
    Timeout = 12002,
    InternalError = 12004,     // a failure with no nearer number
    UnsupportedScheme = 12005, // not http, or no host and path
    NameNotResolved = 12007,
    InvalidCA = 12045, // an https server's certificate did not verify
    Cancelled = 12017, // stopped by the user, or stored while loading
    CannotConnect = 12029,
    ConnectionAborted = 12030,
    ConnectionReset = 12031,
    InvalidServerResponse = 12152,
    RedirectFailed = 12156,
    SecurityChannelError = 12157,
    BadContentEncoding = 12175, // the answer came compressed in a form that could not be decoded
    // The program's own outcomes of polite crawling, outside WinInet's range.
    RobotsDisallowed = 13001,  // robots.txt does not allow the page
    RobotsUnreachable = 13002, // the host's robots.txt could not be read: nothing is fetched
    RetryLater = 13003,        // the server asked to wait (Retry-After); fetched again after it
    ProxyRefused = 13004,      // the proxy answered the request for a connection with a refusal
    RedirectLoop = 13005,      // a redirect led back to an address the fetch had already asked for
};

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
    URLCode Code = URLCode::Ok;
    URLState State = URLState::Waiting;
    int TreeItem = -1; // the URL tree's handle for this record; owned by that view
    int32_t Deleted = 0;
    int32_t Status = 0;      // the HTTP status of the last fetch's final answer; 0 when none came
    int32_t Redirect = 0;    // the status of the first redirect the last fetch followed; 0 when none
    std::string FinalURL;    // where a redirect led the last fetch in the end; "" when none did
    std::string ContentType; // the answer's media type without parameters, lower-cased; "" when none
    int32_t ResponseMs = 0;  // from the request to the end of the answer; 0 when not fetched
    std::string Fetched;     // when the last fetch ended, UTC, ISO 8601 ("2026-12-18T04:40:10Z"); "" when not fetched
    bool Checked = false;    // requested only to see whether it answers, its body never parsed

    int32_t ParentID() const { return Parent ? Parent->ID : -1; }
};

// A stored state as it is held in memory once read back: Loading means the program ended while the
// page was loading, which counts as cancelled; a number that is no state reads as Waiting.
inline void ApplyStoredState(CURLItem& item, int32_t storedState)
{
    switch (URLState(storedState)) {
    case URLState::None:
    case URLState::Done:
        item.State = URLState(storedState);
        break;
    case URLState::Loading:
        item.State = URLState::Done;
        item.Code = URLCode::Cancelled;
        break;
    default:
        item.State = URLState::Waiting;
        break;
    }
}
