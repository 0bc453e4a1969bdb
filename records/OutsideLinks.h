#pragma once

#include <string>
#include <string_view>

// What a crawl does with a link to another site than its start URL's. The settings store these
// numbers.
enum class OutsideLinks : int {
    Follow = 0, // crawled like the site's own pages, up to the per-host limit
    Check = 1,  // requested once to see whether it answers, never parsed
    Skip = 2,   // not recorded at all
};

// The site an address belongs to: its host, lower-cased, without one leading "www.", without user
// name and port; "" when the address has no "//" authority. The scheme and the port do not make
// another site: http and https, or a second port, of one host are still that host.
std::string SiteHostOf(std::string_view url);

// Whether url is on another site than startURL. An address without a host is on none: it is not
// another site.
bool IsOtherSite(std::string_view url, std::string_view startURL);
