/*
 * Cleans the advanced search entries and builds each service's advanced URL from them.
 * AcceptEntries comes first: it normalises the word fields and fills m_strResults, which all four
 * URL methods send and which is empty until then. Each method then fills its service's template
 * and passes the result through SpacesToPlus. GetCombinedWords also tells callers, by being empty,
 * that no advanced words were entered.
 */
#include "search/CAdvancedSearchOptions.h"

#include "search/AdvancedSearchLists.h"

#include <utility>

namespace
{

// Every single space is replaced, so the words must have been through CleanWords: "a  b" with two
// spaces would become "a OR  OR b".
std::string ReplaceSpaces(const std::string& text, const char* with)
{
    std::string result;
    for (char c : text) {
        if (c == ' ')
            result += with;
        else
            result += c;
    }
    return result;
}

void AppendPart(std::string& result, const std::string& part)
{
    if (part.empty())
        return;
    if (!result.empty())
        result += ' ';
    result += part;
}

} // namespace

CAdvancedSearchOptions::CAdvancedSearchOptions(SearchHosts hosts) : m_hosts(std::move(hosts)) {}

void CAdvancedSearchOptions::AcceptEntries()
{
    m_strAllWords = CleanWords(m_strAllWords);
    m_strExactPhrase = CleanWords(m_strExactPhrase);
    m_strAnyWords = CleanWords(m_strAnyWords);
    m_strWithoutWords = CleanWords(m_strWithoutWords);
    m_strResults = ShownText(AdvancedSearchLists::ResultCounts(), m_nResults);
    m_strYahooCategory = ShownText(AdvancedSearchLists::YahooCategories(), m_nYahooCategory);
}

std::string CAdvancedSearchOptions::CleanWords(const std::string& text)
{
    // Only ASCII white space: bytes of a multi-byte character are never trimmed.
    static const char* const whiteSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(whiteSpace);
    std::string cleaned;
    for (size_t i = first; i <= last; ++i) {
        // Only spaces are folded; a tab or line feed between words is kept.
        if (text[i] == ' ' && !cleaned.empty() && cleaned.back() == ' ')
            continue;
        cleaned += text[i];
    }
    return cleaned;
}

std::string CAdvancedSearchOptions::GetCombinedWords() const
{
    // All "a b", phrase "c d", any "e f" and without "g h" give: a b "c d" e OR f -g -h.
    std::string result;
    AppendPart(result, m_strAllWords);
    // Without this test an empty phrase would add a pair of quotes, and the result would no longer
    // be empty when all fields are.
    if (!m_strExactPhrase.empty())
        AppendPart(result, '"' + m_strExactPhrase + '"');
    AppendPart(result, ReplaceSpaces(m_strAnyWords, " OR "));
    if (!m_strWithoutWords.empty())
        AppendPart(result, '-' + ReplaceSpaces(m_strWithoutWords, " -"));
    return result;
}

bool CAdvancedSearchOptions::IsAnyDomain() const
{
    // Byte for byte: "Any Domain" typed by hand is a domain like any other.
    return m_strDomain == AdvancedSearchLists::DomainItems()[0];
}

std::string CAdvancedSearchOptions::GetGoogleWebURL() const
{
    return SpacesToPlus(
        FillSearchTemplate(SearchTemplates::GoogleWebAdvanced, m_hosts,
                           {m_strAllWords, m_strExactPhrase, m_strAnyWords, m_strWithoutWords,
                            LanguageCode(m_nLanguage), m_strResults, IsAnyDomain() ? std::string() : m_strDomain}));
}

std::string CAdvancedSearchOptions::GetGoogleDirectoryURL() const
{
    return SpacesToPlus(FillSearchTemplate(SearchTemplates::GoogleDirectoryAdvanced, m_hosts,
                                           {GetCombinedWords(), m_strGoogleCategory, m_strResults}));
}

std::string CAdvancedSearchOptions::GetYahooWebURL() const
{
    // An empty code means any language, which is sent as "0" with no code; a chosen one is sent as
    // "1" with its code. Domain "edu" goes out as ".edu" here but as plain "edu" to Google.
    const std::string language = LanguageCode(m_nLanguage);
    // Any text but "any domain", even none, goes after the '.'.
    const std::string vs = IsAnyDomain() ? std::string() : '.' + m_strDomain;
    return SpacesToPlus(
        FillSearchTemplate(SearchTemplates::YahooWebAdvanced, m_hosts,
                           {m_strAllWords, m_strExactPhrase, m_strAnyWords, m_strWithoutWords,
                            language.empty() ? "0" : "1", language, m_strResults, vs, CountryCode(m_nCountry)}));
}

std::string CAdvancedSearchOptions::GetYahooDirectoryURL() const
{
    return SpacesToPlus(FillSearchTemplate(SearchTemplates::YahooDirectoryAdvanced, m_hosts,
                                           {m_strAllWords, m_strExactPhrase, m_strAnyWords, m_strWithoutWords,
                                            YahooCategoryValue(m_nYahooCategory), m_strResults}));
}
