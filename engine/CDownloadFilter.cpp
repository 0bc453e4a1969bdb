#include "engine/CDownloadFilter.h"

#include "engine/URLText.h"

namespace
{

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Empty entries stay in the lists but never match: they would occur in every link.
const std::string* FirstEntryIn(const std::vector<std::string>& entries, const std::string& link)
{
    for (const std::string& entry : entries) {
        if (!entry.empty() && Contains(link, entry))
            return &entry;
    }
    return nullptr;
}

LinkVerdict Verdict(bool accepted, LinkRule rule, std::string detail = {})
{
    return {accepted, rule, std::move(detail)};
}

} // namespace

std::string LinkVerdict::Reason() const
{
    const std::string outcome = accepted ? "accepted: " : "rejected: ";
    switch (rule) {
    case LinkRule::NoColon:
        return outcome + "no ':'";
    case LinkRule::NoDotAfterColon:
        return outcome + "no '.' after the first ':'";
    case LinkRule::ForbiddenChar:
        return outcome + "contains '" + detail + "'";
    case LinkRule::MailtoAddress:
        return outcome + (accepted ? "valid" : "no valid") + " e-mail address after \"mailto:\"";
    case LinkRule::NoIncludeEntry:
        return outcome + "contains no include entry";
    case LinkRule::SkipRule:
        return outcome + "matches none of the patterns of skip rule \"" + detail + "\"";
    case LinkRule::ExcludeEntry:
        return outcome + "exclude entry \"" + detail + "\"";
    case LinkRule::NoRuleRejected:
        break;
    }
    return outcome + "no rule rejected it";
}

void CDownloadFilter::Configure(const std::string& includeText, const std::string& skipText,
                                const std::string& excludeText)
{
    SplitDelimited(m_arrInclude, LowerCase(includeText), '\n');
    SplitDelimited(m_arrSkip, LowerCase(skipText), ';');
    SplitDelimited(m_arrExclude, LowerCase(excludeText), '\n');

    m_skipRules.clear();
    std::vector<std::string> parts;
    std::vector<std::string> patterns;
    for (const std::string& rule : m_arrSkip) {
        // A rule without a host text and patterns never applies.
        if (SplitDelimited(parts, rule, ':') < 2 || parts[0].empty())
            continue;
        SkipRule parsed{parts[0], {}};
        SplitDelimited(patterns, parts[1], ',');
        for (const std::string& pattern : patterns) {
            SkipPattern split;
            split.starred = Contains(pattern, "*");
            if (split.starred)
                SplitDelimited(split.pieces, pattern, '*');
            else
                split.pieces.push_back(pattern);
            parsed.patterns.push_back(std::move(split));
        }
        m_skipRules.push_back(std::move(parsed));
    }
}

const CDownloadFilter::SkipRule* CDownloadFilter::RejectingSkipRule(const std::string& link) const
{
    // One flag for all rules: a starred pattern that matched in an earlier rule still counts.
    bool matched = false;
    for (const SkipRule& rule : m_skipRules) {
        if (!Contains(link, rule.host))
            continue;
        bool plainMatch = false;
        for (const SkipPattern& pattern : rule.patterns) {
            if (pattern.starred) {
                // Every piece must occur, anywhere and in any order; empty pieces count as present.
                matched = true;
                for (const std::string& piece : pattern.pieces) {
                    if (!Contains(link, piece)) {
                        matched = false;
                        break;
                    }
                }
            } else if (!pattern.pieces[0].empty() && Contains(link, pattern.pieces[0])) {
                matched = true;
                plainMatch = true;
                break;
            }
        }
        if (!plainMatch && !matched)
            return &rule;
    }
    return nullptr;
}

LinkVerdict CDownloadFilter::Explain(const std::string& link) const
{
    const std::string u = LowerCase(link);

    const std::size_t colon = u.find(':');
    if (colon == std::string::npos)
        return Verdict(false, LinkRule::NoColon);
    if (u.find('.', colon + 1) == std::string::npos)
        return Verdict(false, LinkRule::NoDotAfterColon);

    const std::size_t forbidden = u.find_first_of(",;\"'");
    if (forbidden != std::string::npos)
        return Verdict(false, LinkRule::ForbiddenChar, std::string(1, u[forbidden]));

    const std::size_t mailto = u.find("mailto:");
    if (mailto != std::string::npos) {
        const bool valid = IsEmailAddress(u.substr(mailto + 7));
        return Verdict(valid, LinkRule::MailtoAddress);
    }

    if (!m_arrInclude.empty() && !FirstEntryIn(m_arrInclude, u))
        return Verdict(false, LinkRule::NoIncludeEntry);

    if (const SkipRule* rule = RejectingSkipRule(u))
        return Verdict(false, LinkRule::SkipRule, rule->host);

    if (const std::string* entry = FirstEntryIn(m_arrExclude, u))
        return Verdict(false, LinkRule::ExcludeEntry, *entry);

    return Verdict(true, LinkRule::NoRuleRejected);
}
