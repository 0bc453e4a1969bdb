#include "engine/CDownloadFilter.h"

#include "engine/TextSearch.h"
#include "records/URLText.h"

#include <algorithm>
#include <string_view>

namespace
{

constexpr auto npos = std::string::npos;

char LowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The position of the first "mailto:" in the link, ignoring letter case.
std::size_t FindMailto(const std::string& link)
{
    static constexpr std::string_view mailto = "mailto";
    for (std::size_t colon = link.find(':'); colon != npos; colon = link.find(':', colon + 1)) {
        if (colon < mailto.size())
            continue;
        const std::size_t start = colon - mailto.size();
        bool equal = true;
        for (std::size_t i = 0; i < mailto.size() && equal; ++i)
            equal = LowerChar(link[start + i]) == mailto[i];
        if (equal)
            return start;
    }
    return npos;
}

// An include entry that names the web's scheme rather than a text: "http:" and "http://".
bool IsHttpSchemeEntry(std::string_view entry)
{
    return entry == "http:" || entry == "http://";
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
    case LinkRule::IncludeEntry:
        return outcome + "include entry \"" + detail + "\"";
    case LinkRule::HttpsScheme:
        return outcome + "include entry \"" + detail + "\" admits https links while \"Fetch https pages\" is on";
    case LinkRule::NoRuleRejected:
        break;
    }
    return outcome + "no rule rejected it";
}

struct CDownloadFilter::Matches {
    int32_t include = -1;        // the first include entry found, by list position
    int32_t exclude = -1;        // the first exclude entry found, by list position
    std::vector<bool> skipSlots; // left empty while no host text or piece of a skip rule is found
};

void CDownloadFilter::Configure(const std::string& includeText, const std::string& skipText,
                                const std::string& excludeText, bool httpsPages)
{
    m_includeText = LowerCase(includeText);
    m_skipText = LowerCase(skipText);
    m_excludeText = LowerCase(excludeText);
    m_texts.clear();
    // At most one entry per line, and a few skip texts: no regrowing a long list's views.
    m_texts.reserve(std::size_t(std::count(m_includeText.begin(), m_includeText.end(), '\n') +
                                std::count(m_excludeText.begin(), m_excludeText.end(), '\n') + 2));
    m_includeCount = AppendDelimitedViews(m_texts, m_includeText, '\n');
    m_excludeCount = AppendDelimitedViews(m_texts, m_excludeText, '\n');
    SplitSkipRules();

    const std::vector<int32_t> reportedAs = m_automaton.Build(m_texts);
    // Each text's roles go to the id it is reported under; empty texts have none: as entries they
    // never match, as pieces they are always present.
    m_needles.assign(m_texts.size(), Needle{});
    m_httpsEntry = -1;
    for (std::size_t i = 0; i < m_includeCount; ++i) {
        if (const int32_t id = reportedAs[i]; id >= 0 && m_needles[std::size_t(id)].include < 0)
            m_needles[std::size_t(id)].include = int32_t(i);
        if (httpsPages && m_httpsEntry < 0 && IsHttpSchemeEntry(m_texts[i]))
            m_httpsEntry = int32_t(i);
    }
    for (std::size_t i = 0; i < m_excludeCount; ++i) {
        if (const int32_t id = reportedAs[m_includeCount + i]; id >= 0 && m_needles[std::size_t(id)].exclude < 0)
            m_needles[std::size_t(id)].exclude = int32_t(i);
    }
    m_skipSlotCount = 0;
    const auto toNeedle = [&](int32_t& text) {
        if (text < 0)
            return;
        text = reportedAs[std::size_t(text)];
        if (Needle& needle = m_needles[std::size_t(text)]; needle.skipSlot < 0)
            needle.skipSlot = m_skipSlotCount++;
    };
    for (SkipRule& rule : m_skipRules) {
        toNeedle(rule.hostNeedle);
        for (SkipPattern& pattern : rule.patterns)
            std::for_each(pattern.pieces.begin(), pattern.pieces.end(), toNeedle);
    }
}

void CDownloadFilter::SplitSkipRules()
{
    // Here a rule's host and pieces name their place in m_texts; Configure turns them into needles.
    const auto textFor = [&](std::string_view text) {
        if (text.empty())
            return int32_t(-1);
        m_texts.push_back(text);
        return int32_t(m_texts.size() - 1);
    };
    m_skipRules.clear();
    std::vector<std::string_view> rules;
    std::vector<std::string_view> parts;
    std::vector<std::string_view> patterns;
    std::vector<std::string_view> pieces;
    AppendDelimitedViews(rules, m_skipText, ';');
    for (const std::string_view rule : rules) {
        parts.clear();
        // A rule without a host text and patterns never applies.
        if (AppendDelimitedViews(parts, rule, ':') < 2 || parts[0].empty())
            continue;
        SkipRule parsed{parts[0], textFor(parts[0]), {}};
        patterns.clear();
        AppendDelimitedViews(patterns, parts[1], ',');
        for (const std::string_view pattern : patterns) {
            SkipPattern split;
            split.starred = pattern.find('*') != npos;
            pieces.clear();
            if (split.starred)
                AppendDelimitedViews(pieces, pattern, '*');
            else
                pieces.push_back(pattern);
            for (const std::string_view piece : pieces)
                split.pieces.push_back(textFor(piece));
            parsed.patterns.push_back(std::move(split));
        }
        m_skipRules.push_back(std::move(parsed));
    }
}

void CDownloadFilter::FindMatches(const std::string& link, Matches& matches) const
{
    m_automaton.ForEachMatch(link, [&](int32_t id) {
        const Needle& needle = m_needles[std::size_t(id)];
        if (needle.include >= 0 && (matches.include < 0 || needle.include < matches.include))
            matches.include = needle.include;
        if (needle.exclude >= 0 && (matches.exclude < 0 || needle.exclude < matches.exclude))
            matches.exclude = needle.exclude;
        if (needle.skipSlot >= 0) {
            if (matches.skipSlots.empty())
                matches.skipSlots.assign(std::size_t(m_skipSlotCount), false);
            matches.skipSlots[std::size_t(needle.skipSlot)] = true;
        }
    });
}

const CDownloadFilter::SkipRule* CDownloadFilter::RejectingSkipRule(const Matches& matches) const
{
    // No host text occurs: no rule applies.
    if (matches.skipSlots.empty())
        return nullptr;
    const auto occurs = [&](int32_t needle) {
        return needle < 0 || matches.skipSlots[std::size_t(m_needles[std::size_t(needle)].skipSlot)];
    };
    // One flag for all rules: a starred pattern that matched in an earlier rule still counts.
    bool matched = false;
    for (const SkipRule& rule : m_skipRules) {
        if (!occurs(rule.hostNeedle))
            continue;
        bool plainMatch = false;
        for (const SkipPattern& pattern : rule.patterns) {
            if (pattern.starred) {
                // Every piece must occur, anywhere and in any order; empty pieces count as present.
                matched = std::all_of(pattern.pieces.begin(), pattern.pieces.end(), occurs);
            } else if (pattern.pieces[0] >= 0 && occurs(pattern.pieces[0])) {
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
    const Decision decision = Decide(link);
    return {decision.accepted, decision.rule, std::string(decision.detail)};
}

bool CDownloadFilter::AcceptResource(const std::string& link) const
{
    const Decision decision = Decide(link);
    return decision.accepted || (decision.rule == LinkRule::ExcludeEntry && decision.detail.starts_with('.'));
}

CDownloadFilter::Decision CDownloadFilter::Decide(const std::string& link) const
{
    // The characters of the first steps have no case: the link is searched as it stands.
    const std::size_t colon = link.find(':');
    if (colon == npos)
        return {false, LinkRule::NoColon, {}};
    if (link.find('.', colon + 1) == npos)
        return {false, LinkRule::NoDotAfterColon, {}};

    const std::size_t forbidden = FindFirstOf(link, ",;\"'");
    if (forbidden != npos)
        return {false, LinkRule::ForbiddenChar, std::string_view(link).substr(forbidden, 1)};

    const std::size_t mailto = FindMailto(link);
    if (mailto != npos) {
        const bool valid = IsEmailAddress(LowerCase(link.substr(mailto + 7)));
        return {valid, LinkRule::MailtoAddress, {}};
    }

    Matches matches;
    FindMatches(link, matches);

    // What admitted the link: the first include entry it contains, else the scheme rule.
    Decision admitted{true, LinkRule::NoRuleRejected, {}};
    if (matches.include >= 0)
        admitted = {true, LinkRule::IncludeEntry, IncludeEntry(matches.include)};
    else if (m_httpsEntry >= 0 && StartsWithNoCase(link, "https:"))
        admitted = {true, LinkRule::HttpsScheme, IncludeEntry(m_httpsEntry)};
    else if (m_includeCount > 0)
        return {false, LinkRule::NoIncludeEntry, {}};

    if (const SkipRule* rule = RejectingSkipRule(matches))
        return {false, LinkRule::SkipRule, rule->host};

    if (matches.exclude >= 0)
        return {false, LinkRule::ExcludeEntry, ExcludeEntry(matches.exclude)};

    return admitted;
}
