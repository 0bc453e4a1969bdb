/*
 * Reduces addresses to a comparable host by plain text cutting, without checking that they are
 * valid, and compares two of them.
 */
#include "records/OutsideLinks.h"

#include "records/URLText.h"

#include <algorithm>

std::string SiteHostOf(std::string_view url)
{
    const size_t slashes = url.find("//");
    if (slashes == std::string_view::npos)
        return {};
    std::string_view authority = url.substr(slashes + 2);
    // The path is cut off before the '@' search, so an '@' in a path is not taken for a user name.
    authority = authority.substr(0, std::min(authority.size(), authority.find_first_of("/?#")));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // A port follows the last ':' outside an IPv6 address's brackets.
    const size_t bracket = authority.rfind(']');
    // "[::1]:8080" becomes "[::1]"; in "[::1]" the last ':' stands before the bracket, so nothing
    // is cut.
    const size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket))
        authority = authority.substr(0, colon);
    std::string host = LowerCase(std::string(authority));
    if (host.starts_with("www."))
        host.erase(0, 4);
    return host;
}

bool IsOtherSite(std::string_view url, std::string_view startURL)
{
    const std::string host = SiteHostOf(url);
    return !host.empty() && host != SiteHostOf(startURL);
}
