/*
 * Builds search options from plain values, without showing a dialog.
 */
#pragma once

#include "search/CAdvancedSearchOptions.h"

#include <utility>

// Options as the dialog leaves them after OK.
struct Entries {
    // The defaults let a test name just the entries it changes: with only all set, results stays 4
    // and domain stays "any domain".
    const char* all = "";
    const char* exact = "";
    const char* any = "";
    const char* without = "";
    int language = 0;
    const char* domain = "any domain";
    int results = 4;
    const char* googleCategory = "";
    int yahooCategory = 0;
    int country = 0;
};

inline CAdvancedSearchOptions Accepted(const Entries& entries, SearchHosts hosts = DefaultSearchHosts())
{
    CAdvancedSearchOptions options(std::move(hosts));
    options.m_strAllWords = entries.all;
    options.m_strExactPhrase = entries.exact;
    options.m_strAnyWords = entries.any;
    options.m_strWithoutWords = entries.without;
    options.m_nLanguage = entries.language;
    options.m_strDomain = entries.domain;
    options.m_nResults = entries.results;
    options.m_strGoogleCategory = entries.googleCategory;
    options.m_nYahooCategory = entries.yahooCategory;
    options.m_nCountry = entries.country;
    // Comes after the assignments because it works on the entries as they stand when it is called.
    options.AcceptEntries();
    return options;
}
