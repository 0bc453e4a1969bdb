#pragma once

#include "search/SearchTemplates.h"

#include <string>

// The options of the "Advanced Search" dialog and the URLs built from them. The dialog only moves
// values between its controls and these members, so everything here works without a window.
class CAdvancedSearchOptions
{
public:
    explicit CAdvancedSearchOptions(SearchHosts hosts = DefaultSearchHosts());

    // What OK does once the controls are read into the members: cleans the four word fields and
    // takes the shown texts of the results and Yahoo category lists from their indexes.
    void AcceptEntries();

    // The four word fields as one query expression; empty when all four are empty.
    std::string GetCombinedWords() const;

    // The advanced URL of each service.
    std::string GetGoogleWebURL() const;
    std::string GetGoogleDirectoryURL() const;
    std::string GetYahooWebURL() const;
    std::string GetYahooDirectoryURL() const;

    const SearchHosts& Hosts() const { return m_hosts; }

    // Trims white space at both ends and folds every run of spaces into one.
    static std::string CleanWords(const std::string& text);

    std::string m_strDomain = "any domain";
    std::string m_strAllWords;
    std::string m_strAnyWords;
    std::string m_strExactPhrase;
    std::string m_strWithoutWords;
    int m_nLanguage = 0;
    int m_nResults = 4; // "100"
    int m_nYahooCategory = 0;
    int m_nCountry = 0;
    std::string m_strGoogleCategory;
    std::string m_strResults;       // shown text of the results list, set on OK
    std::string m_strYahooCategory; // shown text of the Yahoo category list, set on OK

private:
    // Whether the domain box holds the "any domain" item, which restricts nothing.
    bool IsAnyDomain() const;

    SearchHosts m_hosts;
};
