#pragma once

#include "engine/CDownloadSettings.h"
#include "engine/CPageParser.h"
#include "engine/CPageResult.h"
#include "engine/RecordURL.h"
#include "engine/ResponseHeaders.h"
#include "platform/Event.h"
#include "records/CURLItem.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Fetches one URL at a time with one GET on a worker thread of its own, keeping the body only
// when the answer is a text page with status 200, and parses the page there when given a parser.
// It reports to its notify target before it connects (WM_DOWNLOAD_BEGIN: posted through the
// settings' begin notices when they take it, else sent) and when it has the result
// (WM_DOWNLOAD_DONE, sent: it waits until the report has been handled), and becomes idle only
// afterwards. The worker thread and the libcurl handles live as long as the downloader, so a
// server's connection is reused by the next fetch.
//
// The pool's pause event holds a fetch before it begins and before its next read; the stop event
// ends it with URLCode::Cancelled at once, also while the server sends nothing.
class CHttpDownloader
{
public:
    explicit CHttpDownloader(const CDownloadSettings& settings);
    // The owner destroys a downloader only while it is idle.
    virtual ~CHttpDownloader();
    CHttpDownloader(const CHttpDownloader&) = delete;
    CHttpDownloader& operator=(const CHttpDownloader&) = delete;

    // Waits until idle, then begins target's URL on the worker thread and returns at once; the
    // reports name target's record (Target). mayRetryLater:
    // an answer 429 or 503 with Retry-After ends the fetch with URLCode::RetryLater and RetryAfter
    // says how long to wait before the one more try. parser: the configuration the page is parsed
    // with, which no one changes any more (the worker parses with a copy that shares its filter);
    // none: Page() stays empty. checkOnly: the URL is only asked whether it answers, with HEAD, and
    // with GET when HEAD is refused (405, 501) or brings no status, whose body is not read; nothing
    // is kept or parsed.
    void Start(const RecordURL& target, bool mayRetryLater = false, std::shared_ptr<const CPageParser> parser = nullptr,
               bool checkOnly = false);

    // A fetch the worker begins by itself, with Start's meanings.
    struct NextFetch {
        RecordURL target;
        bool mayRetryLater = false;
        bool checkOnly = false;
        std::shared_ptr<const CPageParser> parser;
    };
    using NextFetchSource = std::function<std::optional<NextFetch>(const CHttpDownloader&)>;
    // Asked on the worker thread after each reported fetch, before the downloader turns idle: a
    // fetch to begin at once, or none to turn idle. Saves the pool a hand-over per page. Set it
    // before the first Start.
    void SetNextFetchSource(NextFetchSource source) { m_nextFetchSource = std::move(source); }

    // The current or last fetch. Read them while handling this downloader's WM_DOWNLOAD_BEGIN or
    // WM_DOWNLOAD_DONE, or once IdleEvent is set; the worker writes them in between.
    const std::string& URL() const { return m_url; }
    // URL() with the ID of the record the fetch is for, as they were given.
    RecordURL Target() const { return {m_url, m_recordID}; }
    const std::string& Body() const { return m_body; }
    int32_t Length() const { return m_length; }
    URLCode ErrorCode() const { return m_errorCode; }
    // The HTTP status of the final answer, 0 when no answer came.
    int32_t StatusCode() const { return m_statusCode; }
    // The address the page was finally fetched from: URL() unless redirects were followed.
    const std::string& FinalURL() const { return m_finalUrl; }
    // The status of the first redirect followed, 0 when none was.
    int32_t FirstRedirect() const { return m_firstRedirect; }
    std::optional<std::chrono::seconds> RetryAfter() const { return m_retryAfter; }
    // The final answer's media type without parameters, lower-cased; "" when no answer named one.
    const std::string& ContentType() const { return m_mediaType; }
    // Milliseconds from the request to the end of the answer, time paused left out; 0 when no
    // request was sent.
    int32_t ResponseMs() const { return m_responseMs; }
    // When the fetch ended, UTC, ISO 8601.
    const std::string& Fetched() const { return m_fetched; }
    // The body parsed against FinalURL(); the handler of WM_DOWNLOAD_DONE may take its fields.
    CPageResult& Page() { return m_page; }

    // Set while no fetch is running.
    Event& IdleEvent() { return m_idle; }

    // Body bytes received so far by the running or last fetch, kept or not; readable from any thread.
    int64_t BytesRead() const { return m_bytesRead.load(); }

    // What the last fetch moved: the body bytes that came over the connection, compressed as the
    // server sent them, and the same bodies as decoded, kept or read only to be dropped.
    int64_t ReceivedBytes() const { return m_receivedBytes; }
    int64_t DecodedBytes() const { return m_decodedBytes; }

private:
    void WorkerMain();
    void Fetch();
    // The next fetch from the source, taken in as Start takes one; false when none.
    bool TakeNextFetch();
    URLCode Download();
    // One request: HEAD when head, else GET.
    URLCode Transfer(const std::string& url, const std::string& userAgent, bool head);
    // A check's request: HEAD, then GET when the HEAD was refused or brought no status.
    URLCode Check(const std::string& url, const std::string& userAgent);
    void FollowPause();
    void FinishResult();
    // URLCode::ProxyRefused when the proxy refused to fetch the page, with its status kept.
    URLCode ProxyRefusal();
    void ParsePage();
    void Report(int message);
    void Wake();
    bool Paused() const;
    bool Stopping() const;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    size_t HandleHeaderLine(std::string_view line);
    // Whether the redirect being read leads to an address this fetch has already asked for; notes
    // the address that answered it as asked for.
    bool RedirectLeadsBack();
    size_t HandleBody(const char* data, size_t length);

    const CDownloadSettings m_settings;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_requestHeaders = nullptr;

    std::string m_url;
    int32_t m_recordID = RecordURL::NoRecord;
    std::string m_body;
    int32_t m_length = 0;
    URLCode m_errorCode = URLCode::Ok;
    int32_t m_statusCode = 0;
    std::string m_finalUrl;
    int32_t m_firstRedirect = 0;
    std::string m_mediaType;
    int32_t m_responseMs = 0;
    std::string m_fetched;
    int64_t m_receivedBytes = 0;
    int64_t m_decodedBytes = 0;
    CPageResult m_page;
    Event m_idle{true};
    std::atomic<int64_t> m_bytesRead{0};

    // The worker's wake-ups: a new URL, the pool's events changing, the end of the downloader.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_urlWaiting = false;
    bool m_mayRetryLater = false;
    bool m_checkOnly = false;
    std::shared_ptr<const CPageParser> m_parserGiven; // with the URL
    NextFetchSource m_nextFetchSource;

    // The worker's copy of the parser it was last given: its buffers are reused from page to page.
    std::optional<CPageParser> m_parser;
    std::atomic<bool> m_quit{false};
    std::thread m_worker;

    // The answer being read; the worker's own.
    ResponseHeaders m_answer;
    bool m_redirecting = false;       // the last complete header block is a redirect being followed
    bool m_redirectLoop = false;      // a redirect led back to an address asked for before: ended there
    std::vector<std::string> m_asked; // the addresses of the chain so far, without fragments
    bool m_keep = false;              // the answer that counts is a text page with status 200
    bool m_head = false;              // the request being read is a HEAD
    bool m_skipped = false;           // the answer is not kept (its body is dropped or the transfer ended)
    bool m_recvPaused = false;
    int64_t m_received = 0;
    int64_t m_discarded = 0; // body bytes of an answer that is not kept, read to keep the connection
    std::optional<std::chrono::seconds> m_retryAfter;

    // Last, so that they end first: they call Wake.
    Event::Subscription m_stopWatch;
    Event::Subscription m_pauseWatch;
};
