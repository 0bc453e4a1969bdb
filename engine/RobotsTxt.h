#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of one host's robots.txt that apply to one crawler (RFC 9309): the groups whose
// user-agent line names its product token, merged, else the "*" groups, else none. A path is
// allowed unless the longest matching rule is a Disallow; "*" matches any run of characters, a
// final "$" anchors the end, and an Allow wins over an equally long Disallow. Patterns and paths are
// compared in one percent-encoded form, so "%62" and "b" are the same octet.
class RobotsTxt
{
public:
    // Everything allowed: no robots.txt (a 4xx answer), or no group for this crawler.
    RobotsTxt() = default;
    static RobotsTxt AllowAll() { return {}; }
    // Nothing allowed: the robots.txt could not be read (a 5xx answer or no answer at all).
    static RobotsTxt DisallowAll();
    // Parses a robots.txt body for the crawler named productToken (letters, '_' and '-').
    static RobotsTxt Parse(std::string_view body, std::string_view productToken);

    // pathAndQuery as sent: the path, and "?query" when there is one. "/robots.txt" is always
    // allowed.
    bool IsAllowed(std::string_view pathAndQuery) const;
    // The rule that refuses pathAndQuery, as "Disallow: pattern" (normalized); empty when it is allowed.
    std::string RefusingRule(std::string_view pathAndQuery) const;
    // The chosen group's Crawl-delay in milliseconds, when it gave a usable one.
    std::optional<int> CrawlDelayMs() const { return m_crawlDelayMs; }

    // The comparable form of a path or pattern: bytes outside printable ASCII, escapes of reserved
    // characters and a '%' that begins no escape as upper-case "%XX", escapes of unreserved
    // characters decoded. In a path
    // (not a pattern) a literal '*' or '$' is escaped too, so that only a pattern's own are special.
    static std::string Normalize(std::string_view text, bool isPattern);
    // Whether pattern (normalized) matches the start of path (normalized), or all of it with a '$'.
    static bool Matches(std::string_view pattern, std::string_view path);

private:
    struct Rule {
        std::string pattern; // normalized
        bool allow = false;
    };
    // The longest rule that matches, an Allow before an equally long Disallow; nullptr when none does.
    const Rule* DecidingRule(std::string_view pathAndQuery) const;

    std::vector<Rule> m_rules;
    std::optional<int> m_crawlDelayMs;
};
