#include "engine/CHttpDownloader.h"

#include "engine/CurlConnection.h"
#include "engine/DownloadErrors.h"
#include "engine/DownloadRequest.h"
#include "engine/FetchBeginNotices.h"
#include "engine/ResponseHeaders.h"
#include "engine/RetryAfter.h"
#include "engine/RobotsCache.h"
#include "platform/ConnectedState.h"
#include "platform/LogCategories.h"
#include "platform/NotifyTarget.h"
#include "records/CURLItem.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

namespace
{

// The longest one wait for the network lasts before the loop looks again; libcurl shortens it
// to its own timers, and the pool's events cut it short.
constexpr int PollLimitMs = 60000;
// A body buffer larger than this is given back before the next fetch.
constexpr size_t KeptCapacity = 1024 * 1024;
constexpr int32_t ProxyAuthenticationRequired = 407;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsFollowedRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

} // namespace

CHttpDownloader::CHttpDownloader(const CDownloadSettings& settings) : m_settings(settings)
{
    InitCurlOnce();
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    m_requestHeaders = curl_slist_append(nullptr, DownloadRequest::AcceptHeader().c_str());

    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_requestHeaders);
    // Download checks the scheme of the first request. Certificates are always verified
    // (ApplyConnectionOptions names the ones to trust).
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, DownloadRequest::MaxRedirects);
    // With https off, a redirect must not lead an http page there either.
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, m_settings.allowHttps ? "http,https" : "http");
    ApplyConnectionOptions(m_easy, m_settings);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CHttpDownloader::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CHttpDownloader::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    // A proxy's answer to CONNECT is not the page's: it is read once the transfer ends.
    curl_easy_setopt(m_easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    if (m_settings.stopEvent)
        m_stopWatch = m_settings.stopEvent->Subscribe([this] { Wake(); });
    if (m_settings.pauseEvent)
        m_pauseWatch = m_settings.pauseEvent->Subscribe([this] { Wake(); });
}

CHttpDownloader::~CHttpDownloader()
{
    m_stopWatch = {};
    m_pauseWatch = {};
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    Wake();
    if (m_worker.joinable())
        m_worker.join();
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_requestHeaders);
}

void CHttpDownloader::Start(const RecordURL& target, bool mayRetryLater, std::shared_ptr<const CPageParser> parser,
                            bool checkOnly)
{
    m_idle.Wait();
    m_idle.Reset();
    {
        std::lock_guard lock(m_mutex);
        m_url = target.url;
        m_recordID = target.recordID;
        m_mayRetryLater = mayRetryLater;
        m_checkOnly = checkOnly;
        m_parserGiven = std::move(parser);
        m_urlWaiting = true;
        if (!m_worker.joinable())
            m_worker = std::thread(&CHttpDownloader::WorkerMain, this);
    }
    m_wake.notify_all();
}

void CHttpDownloader::Wake()
{
    {
        // Taken so that a worker between its test and its wait cannot miss the notification.
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_all();
    curl_multi_wakeup(m_multi);
}

bool CHttpDownloader::Paused() const
{
    return m_settings.pauseEvent && m_settings.pauseEvent->IsSet();
}

bool CHttpDownloader::Stopping() const
{
    return m_quit || (m_settings.stopEvent && m_settings.stopEvent->IsSet());
}

void CHttpDownloader::WorkerMain()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_urlWaiting || m_quit; });
            if (m_quit)
                return;
            m_urlWaiting = false;
        }
        do
            Fetch();
        while (TakeNextFetch());
        m_idle.Set();
    }
}

bool CHttpDownloader::TakeNextFetch()
{
    if (m_quit || !m_nextFetchSource)
        return false;
    std::optional<NextFetch> next = m_nextFetchSource(*this);
    if (!next)
        return false;
    std::lock_guard lock(m_mutex);
    m_url = std::move(next->target.url);
    m_recordID = next->target.recordID;
    m_mayRetryLater = next->mayRetryLater;
    m_checkOnly = next->checkOnly;
    m_parserGiven = std::move(next->parser);
    return true;
}

void CHttpDownloader::Fetch()
{
    {
        // A fetch never begins while the pool is paused.
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return !Paused() || Stopping(); });
    }
    if (m_quit)
        return;
    // A fetch that may ask the go-online question waits until its record shows as loading, so that
    // the question never comes before it; without a connected-state layer the program is online.
    const bool mayAskOnline = m_settings.connectedState != nullptr;
    if (mayAskOnline || !m_settings.beginNotices || !m_settings.beginNotices->Add(Target()))
        Report(WM_DOWNLOAD_BEGIN);

    m_body.clear();
    if (m_body.capacity() > KeptCapacity)
        m_body.shrink_to_fit();
    m_length = 0;
    m_errorCode = URLCode::Ok;
    m_statusCode = 0;
    m_finalUrl = m_url;
    m_firstRedirect = 0;
    m_mediaType.clear();
    m_responseMs = 0;
    m_bytesRead = 0;
    m_receivedBytes = 0;
    m_decodedBytes = 0;
    m_retryAfter.reset();
    m_errorCode = Download();
    m_fetched = DownloadRequest::FetchTimeNow();
    ParsePage();
    qCDebug(lcFetch, "fetched %s: code %d, status %d, %lld bytes, %d ms, %d links",
            qUtf8Printable(DecisionLog::SafeURL(m_url)), int(m_errorCode), int(m_statusCode),
            static_cast<long long>(m_length), int(m_responseMs), int(m_page.Links.size() + m_page.Resources.size()));

    // A downloader destroyed in the middle of a fetch has no one left to report to.
    if (!m_quit)
        Report(WM_DOWNLOAD_DONE);
}

void CHttpDownloader::ParsePage()
{
    m_page = CPageResult{};
    std::shared_ptr<const CPageParser> given;
    {
        std::lock_guard lock(m_mutex);
        given = m_checkOnly ? nullptr : m_parserGiven;
    }
    if (!given)
        return;
    if (!m_parser || !m_parser->ConfiguredAs(*given))
        m_parser = *given;
    m_parser->Parse(m_body, m_page, m_finalUrl, m_answer.contentType);
    // Its working copy of a large page is not kept until the next one, as the body's buffer is not:
    // a pool of many workers would hold one each. The next page copies the parser again.
    if (m_body.size() > KeptCapacity)
        m_parser.reset();
}

void CHttpDownloader::Report(int message)
{
    if (m_settings.notifyTarget)
        m_settings.notifyTarget->Send(message, this);
}

URLCode CHttpDownloader::Download()
{
    // Spaces and bytes outside ASCII, common in links on real pages, are sent escaped.
    std::unique_ptr<CURLU, CurlUrlDeleter> parsed(curl_url());
    if (curl_url_set(parsed.get(), CURLUPART_URL, m_url.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) != CURLUE_OK)
        return URLCode::UnsupportedScheme;
    char* text = nullptr;
    curl_url_get(parsed.get(), CURLUPART_SCHEME, &text, 0);
    const CurlString scheme(text);
    const std::string_view schemeName = scheme ? std::string_view(scheme.get()) : std::string_view();
    if (schemeName != "http" && !(schemeName == "https" && m_settings.allowHttps))
        return URLCode::UnsupportedScheme;
    text = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        return URLCode::UnsupportedScheme;
    const CurlString requestUrl(text);

    const std::string userAgent = DownloadRequest::ChooseUserAgent(m_settings.userAgent, std::time(nullptr));

    if (Stopping())
        return URLCode::Cancelled;
    switch (ConnectedState::ConfirmOnline(m_settings.connectedState, m_settings.prompter)) {
    case PromptAnswer::Yes:
        break;
    case PromptAnswer::No:
        return URLCode::NameNotResolved;
    default:
        return URLCode::OfflineCancelled;
    }
    if (m_settings.robots) {
        if (const URLCode refusal = m_settings.robots->Check(requestUrl.get(), userAgent); refusal != URLCode::Ok)
            return refusal;
    }
    if (m_checkOnly)
        return Check(requestUrl.get(), userAgent);
    return Transfer(requestUrl.get(), userAgent, false);
}

URLCode CHttpDownloader::Check(const std::string& url, const std::string& userAgent)
{
    const URLCode code = Transfer(url, userAgent, true);
    // Servers that do not do HEAD refuse it, or drop the connection without a status.
    const bool refused = m_statusCode == 405 || m_statusCode == 501;
    const bool unanswered = m_statusCode == 0 && code != URLCode::Cancelled && code != URLCode::Timeout &&
                            code != URLCode::UnsupportedScheme && !Stopping();
    if (!refused && !unanswered)
        return code;
    qCDebug(lcFetch, "check %s again with GET: HEAD %s", qUtf8Printable(DecisionLog::SafeURL(m_url)),
            refused ? "refused" : "unanswered");
    m_finalUrl = m_url;
    m_firstRedirect = 0;
    m_statusCode = 0;
    return Transfer(url, userAgent, false);
}

URLCode CHttpDownloader::Transfer(const std::string& url, const std::string& userAgent, bool head)
{
    m_answer = {};
    m_redirecting = false;
    m_redirectLoop = false;
    m_asked.clear();
    m_keep = false;
    m_skipped = false;
    m_recvPaused = false;
    m_received = 0;
    m_discarded = 0;
    m_head = head;

    if (head)
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    else
        curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L); // also ends an earlier HEAD's NOBODY
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_multi_add_handle(m_multi, m_easy);

    CURLcode result = CURLE_OK;
    bool finished = false;
    bool stopped = false;
    // The whole fetch is bounded, so that an endless or dripping body cannot hold the crawl open.
    // Time while the pool is paused does not count: a paused crawl resumes its fetches.
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::milliseconds(std::max<int64_t>(1, m_settings.fetchTimeLimit));
    Clock::duration active{};
    auto last = Clock::now();
    bool timedOut = false;
    for (;;) {
        FollowPause();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished)
            break;
        if (Stopping()) {
            stopped = true;
            break;
        }
        const auto now = Clock::now();
        if (!Paused())
            active += now - last;
        last = now;
        if (active >= limit) {
            timedOut = true;
            break;
        }
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(limit - active).count();
        curl_multi_poll(m_multi, nullptr, 0, int(std::min<int64_t>(PollLimitMs, remaining)), nullptr);
    }
    if (!Paused())
        active += Clock::now() - last;
    m_responseMs = int32_t(std::min<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(active).count(),
                                             std::numeric_limits<int32_t>::max()));
    curl_multi_remove_handle(m_multi, m_easy);
    // The bytes as they came, before libcurl decoded them; a check's HEAD and GET both count.
    curl_off_t received = 0;
    curl_easy_getinfo(m_easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    m_receivedBytes += int64_t(received);
    m_decodedBytes += m_received + m_discarded;

    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    m_statusCode = int32_t(status);
    long redirects = 0;
    curl_easy_getinfo(m_easy, CURLINFO_REDIRECT_COUNT, &redirects);
    const char* effective = nullptr;
    if (redirects > 0 && curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        m_finalUrl = effective;

    FinishResult();
    m_mediaType = DownloadRequest::MediaType(m_answer.contentType);
    if (stopped)
        return URLCode::Cancelled;
    if (timedOut)
        return URLCode::Timeout; // what was read stays, as after Stop
    if (const URLCode refused = ProxyRefusal(); refused != URLCode::Ok)
        return refused;
    if (m_redirectLoop)
        return URLCode::RedirectLoop;
    if (m_skipped)
        return m_retryAfter ? URLCode::RetryLater : URLCode::Ok;
    return DownloadErrorNumber(result, m_redirecting);
}

URLCode CHttpDownloader::ProxyRefusal()
{
    // A tunnel the proxy would not open, or a proxy that wants to know who asks: no page answered.
    long connectStatus = 0;
    curl_easy_getinfo(m_easy, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    if (connectStatus != 0 && connectStatus / 100 != 2)
        m_statusCode = int32_t(connectStatus);
    else if (m_statusCode != ProxyAuthenticationRequired)
        return URLCode::Ok;
    m_body.clear();
    m_length = 0;
    m_mediaType.clear(); // the proxy's answer, not the page's
    return URLCode::ProxyRefused;
}

void CHttpDownloader::FollowPause()
{
    // The body handler pauses the transfer when data arrives while the pool is paused; this only
    // lets it go on.
    if (!m_recvPaused || Paused())
        return;
    m_recvPaused = false;
    curl_easy_pause(m_easy, CURLPAUSE_CONT);
}

void CHttpDownloader::FinishResult()
{
    if (!m_keep) {
        m_body.clear();
        m_length = 0;
        return;
    }
    // A compressed answer's Content-Length counts what came over the wire, not the page.
    m_length = DownloadRequest::ClampLength(m_answer.contentLength >= 0 && !m_answer.encoded ? m_answer.contentLength
                                                                                             : m_received);
}

size_t CHttpDownloader::OnHeader(char* data, size_t size, size_t count, void* self)
{
    return static_cast<CHttpDownloader*>(self)->HandleHeaderLine(std::string_view(data, size * count));
}

size_t CHttpDownloader::OnBody(char* data, size_t size, size_t count, void* self)
{
    return static_cast<CHttpDownloader*>(self)->HandleBody(data, size * count);
}

size_t CHttpDownloader::HandleHeaderLine(std::string_view line)
{
    const HeaderLine kind = ReadHeaderLine(line, m_answer);
    if (kind == HeaderLine::Status) {
        m_redirecting = false; // each answer of a redirect chain brings its own headers
    } else if (kind == HeaderLine::End) {
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 100 && status < 200)
            return line.size();
        if (IsFollowedRedirect(status) && !m_answer.location.empty()) {
            m_redirecting = true;
            if (m_firstRedirect == 0)
                m_firstRedirect = int32_t(status);
            // A loop would only end at the redirect limit: it ends here, and says so.
            if (RedirectLeadsBack()) {
                m_redirectLoop = true;
                return 0;
            }
            return line.size();
        }
        if ((status == 429 || status == 503) && m_mayRetryLater)
            m_retryAfter = ParseRetryAfter(m_answer.retryAfter, std::time(nullptr));
        m_keep = !m_checkOnly && DownloadRequest::IsTextPage(status, m_answer.contentType);
        if (m_checkOnly) {
            // A check wants the status alone: a GET's body is not read at all.
            m_skipped = true;
            return m_head ? line.size() : 0;
        }
        if (!m_keep) {
            // Nothing of this answer is kept. A small body is read and dropped, so that the
            // connection stays open for the next fetch; a large one closes it unread.
            m_skipped = true;
            if (m_answer.contentLength > int64_t(DownloadRequest::DiscardLimit))
                return 0;
        }
    }
    return line.size();
}

bool CHttpDownloader::RedirectLeadsBack()
{
    // Both addresses as libcurl asks for them: the target resolved against the address that
    // answered, spaces and other bytes escaped, without a fragment.
    const char* answered = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &answered);
    std::unique_ptr<CURLU, CurlUrlDeleter> address(curl_url());
    const auto current = [&address]() -> std::string {
        char* text = nullptr;
        curl_url_set(address.get(), CURLUPART_FRAGMENT, nullptr, 0);
        if (curl_url_get(address.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
            return {};
        return CurlString(text).get();
    };
    if (!answered || curl_url_set(address.get(), CURLUPART_URL, answered, 0) != CURLUE_OK)
        return false;
    m_asked.push_back(current());
    if (curl_url_set(address.get(), CURLUPART_URL, m_answer.location.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) !=
        CURLUE_OK)
        return false;
    return std::find(m_asked.begin(), m_asked.end(), current()) != m_asked.end();
}

size_t CHttpDownloader::HandleBody(const char* data, size_t length)
{
    if (Paused()) {
        m_recvPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (!m_keep) {
        if (!m_skipped)
            return length;
        // A body without a length that turns out large closes the connection after all.
        m_discarded += int64_t(length);
        return m_discarded > int64_t(DownloadRequest::DiscardLimit) ? 0 : length;
    }
    m_received += int64_t(length);
    const size_t room = DownloadRequest::BodyCap - std::min(DownloadRequest::BodyCap, m_body.size());
    m_body.append(data, std::min(length, room));
    m_bytesRead = m_received;
    return length;
}
