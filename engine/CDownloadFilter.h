#pragma once

#include <string>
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
    NoRuleRejected,  // accepted at the end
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
// Every test is a substring test on the lower-cased link.
class CDownloadFilter
{
public:
    // The texts are lower-cased here; include and exclude split at line feeds, skip rules at ';'.
    void Configure(const std::string& includeText, const std::string& skipText, const std::string& excludeText);

    bool AcceptLink(const std::string& link) const { return Explain(link).accepted; }
    LinkVerdict Explain(const std::string& link) const;

private:
    struct SkipPattern {
        std::vector<std::string> pieces; // one piece for a plain pattern; the parts around '*' otherwise
        bool starred = false;
    };
    struct SkipRule {
        std::string host;
        std::vector<SkipPattern> patterns;
    };

    // The rule that rejects the lower-cased link, or nullptr when none does.
    const SkipRule* RejectingSkipRule(const std::string& link) const;

    std::vector<std::string> m_arrInclude;
    std::vector<std::string> m_arrSkip;
    std::vector<std::string> m_arrExclude;
    std::vector<SkipRule> m_skipRules; // m_arrSkip split once, so no link pays for the splitting
};
