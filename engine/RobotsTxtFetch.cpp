#include "engine/RobotsTxtFetch.h"

#include "engine/CurlConnection.h"
#include "platform/Event.h"

#include <algorithm>
#include <memory>

namespace
{

// The longest one wait for the network lasts; libcurl shortens it to its own timers and the stop
// event cuts it short.
constexpr int PollLimitMs = 60000;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

} // namespace

RobotsTxtFetch::RobotsTxtFetch(const CDownloadSettings& settings, std::string userAgent)
    : m_settings(settings), m_userAgent(std::move(userAgent))
{
}

RobotsTxtFetch::Outcome RobotsTxtFetch::Run(const std::string& robotsUrl)
{
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        return Outcome::Unreachable;
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_URL, robotsUrl.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, m_userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, long(MaxRedirects));
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    ApplyConnectionOptions(handle, m_settings);
    // Bounded like a page's fetch, so that a file that drips cannot hold its host's pages for ever.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(std::max<int64_t>(1, m_settings.fetchTimeLimit)));
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &RobotsTxtFetch::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &RobotsTxtFetch::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);

    Event* stop = m_settings.stopEvent;
    const auto stopping = [stop] { return stop && stop->IsSet(); };
    Event::Subscription watch;
    if (stop)
        watch = stop->Subscribe([&multi] { curl_multi_wakeup(multi.get()); });

    curl_multi_add_handle(multi.get(), handle);
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished && !stopping()) {
        int running = 0;
        curl_multi_perform(multi.get(), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (!finished)
            curl_multi_poll(multi.get(), nullptr, 0, PollLimitMs, nullptr);
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &m_status);
    curl_multi_remove_handle(multi.get(), handle);
    watch = {};

    if (!finished)
        return Outcome::Cancelled;
    if (result == CURLE_TOO_MANY_REDIRECTS)
        return Outcome::Unavailable;
    if (m_cut) {
        // The rest of a file that is too long is not read; a rule cut in the middle is dropped.
        const auto lineEnd = m_body.find_last_of("\r\n");
        m_body.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    } else if (result != CURLE_OK) {
        return Outcome::Unreachable;
    }
    if (m_status >= 200 && m_status < 300)
        return Outcome::Read;
    if (m_status >= 300 && m_status < 500)
        return Outcome::Unavailable; // a 4xx, or a redirect without a target
    return Outcome::Unreachable;
}

size_t RobotsTxtFetch::OnHeader(char* data, size_t size, size_t count, void* self)
{
    // Each answer of a redirect chain brings its own body; only the last one's counts.
    auto* fetch = static_cast<RobotsTxtFetch*>(self);
    if (size * count >= 5 && std::string_view(data, 5) == "HTTP/") {
        fetch->m_body.clear();
        fetch->m_cut = false;
    }
    return size * count;
}

size_t RobotsTxtFetch::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto* fetch = static_cast<RobotsTxtFetch*>(self);
    const size_t length = size * count;
    const size_t room = MaxBytes - std::min(MaxBytes, fetch->m_body.size());
    fetch->m_body.append(data, std::min(length, room));
    if (length > room) {
        fetch->m_cut = true;
        return 0; // ends the transfer: nothing beyond the limit is read
    }
    return length;
}
