/*
 * Parses robots.txt text into the rules for one crawler and decides paths against them. Parse
 * gathers rules into two sets, one for the named crawler and one for "*", and keeps just one of
 * them. Patterns go through Normalize as they are stored, and paths as they are asked about,
 * because Matches compares plain bytes. IsAllowed and RefusingRule both rest on DecidingRule, so
 * the reported rule agrees with the decision.
 */
#include "engine/RobotsTxt.h"

#include "records/URLText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{

// A Crawl-delay above this is taken as this: one host may wait, but not for hours.
constexpr double MaxCrawlDelaySeconds = 600;

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Giving -1 for anything else lets Normalize both test for a hex digit and read it with one
// function.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendEscape(std::string& out, unsigned char c)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += '%';
    out += Digits[c >> 4];
    out += Digits[c & 15];
}

// The product token a user-agent line names: its leading letters, '_' and '-'.
std::string_view ProductToken(std::string_view value)
{
    // "Brenvale/1.0" gives "Brenvale"; a value such as "7bot" gives an empty token, which Parse
    // ignores.
    size_t end = 0;
    while (end < value.size()) {
        const char c = value[end];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-'))
            break;
        ++end;
    }
    return value.substr(0, end);
}

std::optional<int> ParseCrawlDelay(std::string_view value)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // Text after the number is accepted, so "1.5 s" gives 1500; "inf" parses but is not finite and
    // is refused.
    if (error != std::errc() || end == value.data() || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    // Capping before the multiplication keeps the result within int: 5000 seconds become 600000
    // ms.
    return int(std::lround(std::min(seconds, MaxCrawlDelaySeconds) * 1000));
}

} // namespace

RobotsTxt RobotsTxt::DisallowAll()
{
    RobotsTxt rules;
    rules.m_rules.push_back({"*", false});
    return rules;
}

RobotsTxt RobotsTxt::Parse(std::string_view body, std::string_view productToken)
{
    struct Collected {
        bool found = false; // a group named this agent, even one without rules
        std::vector<Rule> rules;
        std::optional<int> crawlDelayMs;
    };
    Collected own;
    Collected star;

    bool inGroup = false;       // a user-agent line has been seen
    bool groupHasRules = false; // the group's user-agent lines are over
    bool forOwn = false;
    bool forStar = false;

    // With the byte order mark left on, the first line's key would not equal "user-agent" and its
    // group would be lost.
    if (body.starts_with("\xEF\xBB\xBF"))
        body.remove_prefix(3);
    size_t start = 0;
    // A "\r\n" pair yields an extra empty line, which is skipped for want of a colon, so blank
    // lines never end a group.
    while (start <= body.size()) {
        size_t end = body.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = TrimBlanks(line.substr(0, colon));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));

        if (EqualNoCase(key, "user-agent")) {
            // User-agent lines in a row share one group, so the flags are reset only once rules
            // have been seen.
            if (!inGroup || groupHasRules) {
                // A user-agent line after rules begins the next group.
                inGroup = true;
                groupHasRules = false;
                forOwn = false;
                forStar = false;
            }
            if (value.starts_with("*")) {
                forStar = true;
                star.found = true;
            } else if (const auto token = ProductToken(value); !token.empty() && EqualNoCase(token, productToken)) {
                forOwn = true;
                own.found = true;
            }
            continue;
        }
        const bool allow = EqualNoCase(key, "allow");
        const bool disallow = EqualNoCase(key, "disallow");
        const bool delay = EqualNoCase(key, "crawl-delay");
        if (!allow && !disallow && !delay)
            continue; // sitemaps and unknown records are not part of a group
        if (!inGroup)
            continue; // rules before any user-agent line belong to no one
        // Set even for an empty Disallow or an unusable delay, since either ends the run of
        // user-agent lines.
        groupHasRules = true;
        // A group naming both the crawler and "*" feeds both sets.
        for (Collected* target : {forOwn ? &own : nullptr, forStar ? &star : nullptr}) {
            if (!target)
                continue;
            if (delay) {
                // The first usable delay stays; an unusable one leaves the field empty for a later
                // line.
                if (!target->crawlDelayMs)
                    target->crawlDelayMs = ParseCrawlDelay(value);
            } else if (!value.empty()) {
                // An empty Disallow disallows nothing.
                target->rules.push_back({Normalize(value, true), allow});
            }
        }
    }

    RobotsTxt result;
    // A group that names the crawler but has no rules still wins over "*", which leaves everything
    // allowed.
    Collected& chosen = own.found ? own : star;
    result.m_rules = std::move(chosen.rules);
    result.m_crawlDelayMs = chosen.crawlDelayMs;
    return result;
}

// "/a%2fb%7Ec d" becomes "/a%2Fb~c%20d": the escaped slash is reserved and stays escaped, the
// tilde is decoded and the space is encoded.
std::string RobotsTxt::Normalize(std::string_view text, bool isPattern)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            const auto value = static_cast<unsigned char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            if (IsUnreserved(value))
                out += char(value);
            else
                AppendEscape(out, value);
            i += 2;
        } else if (c <= 0x20 || c >= 0x7F || c == '%') {
            // A '%' that begins no escape is an octet of its own, so its form is "%25" too.
            AppendEscape(out, c);
        } else if (c == '$' && (!isPattern || i + 1 != text.size())) {
            AppendEscape(out, c); // only a pattern's final '$' anchors
        } else if (c == '*' && !isPattern) {
            AppendEscape(out, c);
        } else {
            out += char(c);
        }
    }
    return out;
}

bool RobotsTxt::Matches(std::string_view pattern, std::string_view path)
{
    const bool anchored = pattern.ends_with('$');
    if (anchored)
        pattern.remove_suffix(1);
    // The pieces between the stars: the first must begin the path, each next one is looked for
    // after the last, and with '$' the final one must end it.
    size_t star = pattern.find('*');
    const std::string_view first = pattern.substr(0, star);
    if (!path.starts_with(first))
        return false;
    size_t position = first.size();
    // Without '$' a pattern is a prefix: "/a" matches "/ab", while "/a$" does not.
    if (star == std::string_view::npos)
        return !anchored || position == path.size();
    for (;;) {
        const size_t from = star + 1;
        star = pattern.find('*', from);
        const std::string_view piece = pattern.substr(from, star == std::string_view::npos ? star : star - from);
        if (star == std::string_view::npos) {
            // The length test keeps the last piece from overlapping text already matched: for
            // "/ab*b$" and "/ab", position is 3 and 4 characters are needed, so it fails.
            if (anchored)
                return path.size() >= position + piece.size() && path.ends_with(piece);
            return path.find(piece, position) != std::string_view::npos;
        }
        // Taking the earliest occurrence leaves the most path for later pieces, so no backtracking
        // is needed.
        const size_t found = path.find(piece, position);
        if (found == std::string_view::npos)
            return false;
        position = found + piece.size();
    }
}

const RobotsTxt::Rule* RobotsTxt::DecidingRule(std::string_view pathAndQuery) const
{
    const std::string path = Normalize(pathAndQuery, false);
    const Rule* deciding = nullptr;
    for (const Rule& rule : m_rules) {
        if (!Matches(rule.pattern, path))
            continue;
        const size_t length = rule.pattern.size();
        // Disallow "/a" and Allow "/a/b" both match "/a/b/c"; 4 characters beat 2, so it is
        // allowed. The length is that of the normalized pattern, where an escape counts as three.
        if (!deciding || length > deciding->pattern.size() || (length == deciding->pattern.size() && rule.allow))
            deciding = &rule;
    }
    return deciding;
}

bool RobotsTxt::IsAllowed(std::string_view pathAndQuery) const
{
    if (pathAndQuery == "/robots.txt")
        return true;
    const Rule* rule = DecidingRule(pathAndQuery);
    return !rule || rule->allow;
}

std::string RobotsTxt::RefusingRule(std::string_view pathAndQuery) const
{
    if (IsAllowed(pathAndQuery))
        return {};
    // A refused path always has a deciding rule, so the pointer is not null here.
    return "Disallow: " + DecidingRule(pathAndQuery)->pattern;
}
