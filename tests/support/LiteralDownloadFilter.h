#pragma once

// A slow, word-for-word reading of the download filter's rules: every entry, host text and piece
// searched for in the lower-cased link one after the other. The filter must decide the same, for
// the same reason, whatever its lists hold.

#include "engine/CDownloadFilter.h"
#include "records/URLText.h"

#include <string>
#include <vector>

namespace literal
{

class DownloadFilter
{
public:
    DownloadFilter(const std::string& includeText, const std::string& skipText, const std::string& excludeText,
                   bool httpsPages = false)
        : m_httpsPages(httpsPages)
    {
        SplitDelimited(m_include, LowerCase(includeText), '\n');
        SplitDelimited(m_skip, LowerCase(skipText), ';');
        SplitDelimited(m_exclude, LowerCase(excludeText), '\n');
    }

    LinkVerdict Explain(const std::string& link) const
    {
        const std::string u = LowerCase(link);
        const auto occurs = [&](const std::string& part) { return u.find(part) != std::string::npos; };
        if (!occurs(":"))
            return {false, LinkRule::NoColon, {}};
        if (u.find('.', u.find(':') + 1) == std::string::npos)
            return {false, LinkRule::NoDotAfterColon, {}};
        for (const char c : u) {
            if (c == ',' || c == ';' || c == '"' || c == '\'')
                return {false, LinkRule::ForbiddenChar, std::string(1, c)};
        }
        if (occurs("mailto:"))
            return {IsEmailAddress(u.substr(u.find("mailto:") + 7)), LinkRule::MailtoAddress, {}};
        // The first include entry that occurs admits the link; else, while https pages are on, the
        // first "http:" or "http://" entry admits an https link.
        LinkVerdict admitted{true, LinkRule::NoRuleRejected, {}};
        if (!m_include.empty()) {
            admitted = {false, LinkRule::NoIncludeEntry, {}};
            for (const std::string& entry : m_include) {
                if (!entry.empty() && occurs(entry)) {
                    admitted = {true, LinkRule::IncludeEntry, entry};
                    break;
                }
            }
            for (const std::string& entry : m_include) {
                if (!admitted.accepted && m_httpsPages && u.starts_with("https:") &&
                    (entry == "http:" || entry == "http://"))
                    admitted = {true, LinkRule::HttpsScheme, entry};
            }
            if (!admitted.accepted)
                return admitted;
        }
        bool matched = false;
        for (const std::string& rule : m_skip) {
            std::vector<std::string> parts;
            // The filter never applies a rule with an empty host text.
            if (SplitDelimited(parts, rule, ':') < 2 || parts[0].empty() || !occurs(parts[0]))
                continue;
            std::vector<std::string> patterns;
            SplitDelimited(patterns, parts[1], ',');
            bool plain = false;
            for (const std::string& pattern : patterns) {
                if (pattern.find('*') != std::string::npos) {
                    std::vector<std::string> pieces;
                    SplitDelimited(pieces, pattern, '*');
                    matched = true;
                    for (const std::string& piece : pieces) {
                        if (!occurs(piece)) {
                            matched = false;
                            break;
                        }
                    }
                } else if (!pattern.empty() && occurs(pattern)) {
                    // An empty plain pattern is an empty entry: it never matches.
                    matched = true;
                    plain = true;
                    break;
                }
            }
            if (!plain && !matched)
                return {false, LinkRule::SkipRule, parts[0]};
        }
        for (const std::string& entry : m_exclude) {
            if (!entry.empty() && occurs(entry))
                return {false, LinkRule::ExcludeEntry, entry};
        }
        return admitted;
    }

private:
    bool m_httpsPages = false;
    std::vector<std::string> m_include;
    std::vector<std::string> m_skip;
    std::vector<std::string> m_exclude;
};

} // namespace literal
