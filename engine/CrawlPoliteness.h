#pragma once

#include <cstdint>

// How considerate a crawl is towards the hosts it visits. Everything off: the crawl fetches as
// fast as its workers allow and reads no robots.txt.
struct CrawlPoliteness {
    bool respectRobots = false;    // read each host's robots.txt first and obey it
    int32_t hostDelayMs = 0;       // the least time between two requests to one host
    bool honourRetryAfter = false; // 429 or 503 with Retry-After: wait, then fetch once more

    bool AnyOn() const { return respectRobots || hostDelayMs > 0 || honourRetryAfter; }
    bool operator==(const CrawlPoliteness&) const = default;
};
