/*
 * Decides whether a page may be fetched under its host's robots.txt, reading that file when the
 * host is first met. Check splits the URL into a host key, a robots.txt address and a path, then
 * looks the key up in m_hosts. The first worker to miss inserts an entry marked as reading and
 * fetches without the lock, while others for that host wait on m_read. The finished entry answers
 * them, and CrawlDelayMs reads the same entry without fetching. m_mutex guards both m_hosts and
 * m_counts.
 */
#include "engine/RobotsCache.h"

#include "engine/RobotsTxtFetch.h"
#include "platform/Event.h"
#include "platform/LogCategories.h"
#include "records/CURLItem.h"
#include "records/URLText.h"

#include <curl/curl.h>

#include <memory>

namespace
{

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

// Null when the URL lacks the part, which is normal for a query. The text is libcurl's allocation
// and must go back through curl_free.
CurlText Part(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return nullptr;
    return CurlText(text);
}

struct Target {
    std::string key;
    std::string robotsUrl;
    std::string pathAndQuery;
};

std::optional<Target> Split(const std::string& address)
{
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) != CURLUE_OK)
        return std::nullopt;
    const CurlText scheme = Part(url.get(), CURLUPART_SCHEME);
    const CurlText host = Part(url.get(), CURLUPART_HOST);
    // The default port is filled in, so an https URL without a port and one with ":443" share a
    // key.
    const CurlText port = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    const CurlText path = Part(url.get(), CURLUPART_PATH);
    const CurlText query = Part(url.get(), CURLUPART_QUERY);
    if (!scheme || !host || !port)
        return std::nullopt;
    Target target;
    target.key = LowerCase(std::string(scheme.get()) + "://" + host.get() + ":" + port.get());
    target.pathAndQuery = path ? path.get() : "/";
    if (query)
        target.pathAndQuery += std::string("?") + query.get();
    // The same scheme, host and port as the page: robots.txt speaks for that authority only.
    curl_url_set(url.get(), CURLUPART_PATH, "/robots.txt", 0);
    // A null value removes the part, so the page's query and login are not sent along with the
    // robots.txt request.
    curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    const CurlText robots = Part(url.get(), CURLUPART_URL);
    if (!robots)
        return std::nullopt;
    target.robotsUrl = robots.get();
    return target;
}

const char* OutcomeText(RobotsTxtFetch::Outcome outcome)
{
    switch (outcome) {
    case RobotsTxtFetch::Outcome::Read:
        return "read";
    case RobotsTxtFetch::Outcome::Unavailable:
        return "no rules (everything allowed) in";
    default:
        return "unreachable (nothing allowed)";
    }
}

std::string DelayText(std::optional<int> crawlDelayMs)
{
    return crawlDelayMs ? "Crawl-delay " + std::to_string(*crawlDelayMs) + " ms" : "no Crawl-delay";
}

} // namespace

RobotsCache::RobotsCache(const CDownloadSettings& settings) : m_settings(settings) {}

std::string RobotsCache::HostKey(const std::string& url)
{
    const auto target = Split(url);
    return target ? target->key : std::string();
}

URLCode RobotsCache::Check(const std::string& url, const std::string& userAgent)
{
    const auto target = Split(url);
    if (!target)
        return URLCode::Ok; // the fetch itself reports what is wrong with the URL

    std::unique_lock lock(m_mutex);
    // Looks the host up afresh after each wake, because a cancelled read may have erased the entry
    // and wakes also come for other hosts.
    for (;;) {
        const auto found = m_hosts.find(target->key);
        if (found == m_hosts.end())
            break;
        if (!found->second.reading) {
            const Entry& entry = found->second;
            // An unreachable host's rules are empty and would allow everything, so the flag is
            // tested first.
            if (entry.unreachable || !entry.rules.IsAllowed(target->pathAndQuery)) {
                ++m_counts.pagesRefused;
                qCDebug(lcRobots, "refused %s: %s", qUtf8Printable(DecisionLog::SafeURL(url)),
                        entry.unreachable ? "robots.txt unreachable"
                                          : entry.rules.RefusingRule(target->pathAndQuery).c_str());
                return entry.unreachable ? URLCode::RobotsUnreachable : URLCode::RobotsDisallowed;
            }
            return URLCode::Ok;
        }
        if (m_settings.stopEvent && m_settings.stopEvent->IsSet())
            return URLCode::Cancelled;
        // Another worker reads this host's file; it ends within a second of a stop as well.
        m_read.wait(lock);
    }
    // The lock has been held since the failed lookup, so just one worker can insert the entry and
    // become the host's reader.
    m_hosts.emplace(target->key, Entry{});
    lock.unlock();

    RobotsTxtFetch fetch(m_settings, userAgent);
    const RobotsTxtFetch::Outcome outcome = fetch.Run(target->robotsUrl);

    lock.lock();
    if (outcome == RobotsTxtFetch::Outcome::Cancelled) {
        m_hosts.erase(target->key); // the next crawl, or the next try, reads it again
        m_read.notify_all();
        return URLCode::Cancelled;
    }
    // Clear spares entries being read, so this finds the one inserted above.
    Entry& entry = m_hosts[target->key];
    entry.reading = false;
    switch (outcome) {
    case RobotsTxtFetch::Outcome::Read:
        entry.rules = RobotsTxt::Parse(fetch.Body(), ProductToken);
        ++m_counts.hostsRead;
        break;
    case RobotsTxtFetch::Outcome::Unavailable:
        ++m_counts.hostsWithout;
        break;
    default:
        entry.unreachable = true;
        ++m_counts.hostsUnreachable;
        break;
    }
    qCDebug(lcRobots, "%s %s: status %ld, %s", OutcomeText(outcome),
            qUtf8Printable(DecisionLog::SafeURL(target->robotsUrl)), fetch.Status(),
            DelayText(entry.rules.CrawlDelayMs()).c_str());
    // One condition variable serves all hosts, so waking a single waiter could pick one for
    // another host and leave this host's asleep.
    m_read.notify_all();
    lock.unlock();
    // The lock is released first because this call takes the same non-recursive mutex. The entry,
    // unless cleared meanwhile, now answers without a fetch.
    return Check(url, userAgent);
}

std::optional<int> RobotsCache::CrawlDelayMs(const std::string& url) const
{
    const std::string key = HostKey(url);
    std::lock_guard lock(m_mutex);
    const auto found = m_hosts.find(key);
    // Does not wait for a read under way. An unparsable URL gives an empty key, which Check never
    // inserts.
    if (found == m_hosts.end() || found->second.reading)
        return std::nullopt;
    return found->second.rules.CrawlDelayMs();
}

void RobotsCache::Clear()
{
    std::lock_guard lock(m_mutex);
    // Hosts being read stay, so that their readers find their entries.
    std::erase_if(m_hosts, [](const auto& host) { return !host.second.reading; });
    // A read still under way adds its result to the new counts.
    m_counts = {};
}

RobotsCache::Counts RobotsCache::GetCounts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}
