#pragma once

#include "engine/SubstringAutomaton.h"

#include <string>
#include <string_view>
#include <vector>

// The rule of the download filter that decided about a link.
enum class LinkRule {
    NoColon,         // no ':' at all
    NoDotAfterColon, // no '.' after the first ':'
    ForbiddenChar,   // contains ',', ';', '"' or '\''
    MailtoAddress,   // decided by the e-mail test of the text after "mailto:"
    NoIncludeEntry,  // an include list is set and no entry occurs
    SkipRule,        // a search-service link that matches none of the service's patterns
    ExcludeEntry,    // an exclude entry occurs
    IncludeEntry,    // accepted: an include entry occurs
    HttpsScheme,     // accepted: an https link, admitted by the include entry "http:" while https is on
    NoRuleRejected,  // accepted at the end, with no include list
};

// What the filter decided and why; Reason() is a short text for people tuning their lists.
struct LinkVerdict {
    bool accepted = false;
    LinkRule rule = LinkRule::NoRuleRejected;
    std::string detail; // the character, host text or list entry the rule names

    std::string Reason() const;
};

// The download filter: which links found on a page may be followed. It holds the include list,
// the search-service skip rules and the exclude list, each lower-cased and split as configured.
// Every test is a substring test on the lower-cased link. All entries, host texts and pattern
// pieces are searched for in one pass over the link, so a link costs the same with ten entries
// or 200,000. One rule reads the scheme instead: while https pages are fetched, the include entry
// "http:" (or "http://") stands for the web, so it also admits https links.
class CDownloadFilter
{
public:
    CDownloadFilter() = default;
    // The entries are views of the filter's own texts.
    CDownloadFilter(const CDownloadFilter&) = delete;
    CDownloadFilter& operator=(const CDownloadFilter&) = delete;

    // The texts are lower-cased here; include and exclude split at line feeds, skip rules at ';'.
    // httpsPages: https links are followed, so "http:" in the include list admits them too.
    void Configure(const std::string& includeText, const std::string& skipText, const std::string& excludeText,
                   bool httpsPages = false);

    bool AcceptLink(const std::string& link) const { return Decide(link).accepted; }
    // An image's, script's or style sheet's address, to be checked and never parsed: the same
    // rules, except that an exclude entry naming a file extension (".jpg") keeps non-pages out of
    // the crawl, so it does not refuse them. The first exclude entry the address holds decides.
    bool AcceptResource(const std::string& link) const;
    LinkVerdict Explain(const std::string& link) const;

private:
    // What a text searched for is, for the text the automaton reports it under (the first of the
    // equal texts, however many lists name it).
    struct Needle {
        int32_t include = -1;  // the first include entry it is, by list position
        int32_t exclude = -1;  // the first exclude entry it is, by list position
        int32_t skipSlot = -1; // its slot among the host texts and pieces of the skip rules
    };
    struct SkipPattern {
        std::vector<int32_t> pieces; // needles; -1 for an empty piece, which is always present
        bool starred = false;        // a plain pattern has one piece, and an empty one never matches
    };
    struct SkipRule {
        std::string_view host;
        int32_t hostNeedle = -1;
        std::vector<SkipPattern> patterns;
    };
    // What one pass over a link found.
    struct Matches;
    // A verdict whose detail points into the link or the lists: the crawl's test copies nothing.
    struct Decision {
        bool accepted = false;
        LinkRule rule = LinkRule::NoRuleRejected;
        std::string_view detail;
    };

    Decision Decide(const std::string& link) const;

    // Splits the skip rules into host texts and pattern pieces, appended to m_texts.
    void SplitSkipRules();
    void FindMatches(const std::string& link, Matches& matches) const;
    // The rule that rejects the link, or nullptr when none does.
    const SkipRule* RejectingSkipRule(const Matches& matches) const;
    std::string_view IncludeEntry(int32_t i) const { return m_texts[std::size_t(i)]; }
    std::string_view ExcludeEntry(int32_t i) const { return m_texts[m_includeCount + std::size_t(i)]; }

    // The lower-cased lists, which every text below is a view of.
    std::string m_includeText;
    std::string m_skipText;
    std::string m_excludeText;
    // The include entries, then the exclude entries, then the host texts and pattern pieces of the
    // skip rules: the automaton's strings, one view each, so a list of 200,000 entries is not
    // copied again.
    std::vector<std::string_view> m_texts;
    std::size_t m_includeCount = 0;
    std::size_t m_excludeCount = 0;
    std::vector<SkipRule> m_skipRules; // split once, so no link pays for the splitting

    std::vector<Needle> m_needles; // by the id a text is reported under
    int32_t m_skipSlotCount = 0;
    int32_t m_httpsEntry = -1; // the include entry that admits https links; -1: none
    SubstringAutomaton m_automaton;
};
