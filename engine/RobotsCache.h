#pragma once

#include "engine/CDownloadSettings.h"
#include "engine/RobotsTxt.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

enum class URLCode : int32_t;

// The robots.txt of every host one crawl has met, read once per host before its first page and
// kept until the next crawl begins. Downloaders ask it from their worker threads; a worker that
// asks while another reads the same host's file waits for that answer.
class RobotsCache
{
public:
    // The product token looked for in robots.txt, whatever user agent the requests send.
    static constexpr const char* ProductToken = "Brenvale";

    struct Counts {
        int hostsRead = 0;        // a robots.txt was read and obeyed
        int hostsWithout = 0;     // no robots.txt (4xx): everything allowed
        int hostsUnreachable = 0; // 5xx or no answer: nothing fetched there
        int pagesRefused = 0;     // pages not fetched because of one of the above
    };

    // settings: the proxy, time-outs and stop event of the crawl's requests; kept by reference.
    explicit RobotsCache(const CDownloadSettings& settings);

    // URLCode::Ok when the URL may be fetched; else the code its record keeps (URLCode::RobotsDisallowed,
    // URLCode::RobotsUnreachable, or URLCode::Cancelled when the crawl stopped meanwhile). url is
    // an absolute http or https URL as it will be requested.
    URLCode Check(const std::string& url, const std::string& userAgent);
    // The Crawl-delay the host of url asked for in this crawl, if any.
    std::optional<int> CrawlDelayMs(const std::string& url) const;
    // Forgets every host: a new crawl reads them again.
    void Clear();
    Counts GetCounts() const;

    // "scheme://host:port" in lower case, the port always written; "" when url does not parse.
    static std::string HostKey(const std::string& url);

private:
    struct Entry {
        bool reading = true;
        bool unreachable = false;
        RobotsTxt rules;
    };

    const CDownloadSettings& m_settings;
    mutable std::mutex m_mutex;
    std::condition_variable m_read;
    std::map<std::string, Entry> m_hosts;
    Counts m_counts;
};
