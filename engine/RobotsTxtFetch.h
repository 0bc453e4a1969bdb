#pragma once

#include "engine/CDownloadSettings.h"

#include <cstdint>
#include <string>

// One GET of a host's robots.txt with the crawl's proxy, time-outs and user agent, following up to
// five redirects and reading at most 500 KiB. The stop event of the settings ends it at once.
class RobotsTxtFetch
{
public:
    enum class Outcome {
        Read,        // a 2xx answer: Body holds the file (cut to whole lines when it was too long)
        Unavailable, // a 4xx answer, or more redirects than followed: no rules apply
        Unreachable, // a 5xx answer or no answer at all: nothing may be fetched
        Cancelled,   // the crawl stopped before the answer was complete
    };

    static constexpr int MaxRedirects = 5;
    static constexpr size_t MaxBytes = 500 * 1024;

    RobotsTxtFetch(const CDownloadSettings& settings, std::string userAgent);

    Outcome Run(const std::string& robotsUrl);
    const std::string& Body() const { return m_body; }
    long Status() const { return m_status; }

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    const CDownloadSettings& m_settings;
    const std::string m_userAgent;
    std::string m_body;
    bool m_cut = false;
    long m_status = 0;
};
