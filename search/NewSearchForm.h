#pragma once

#include "records/SearchFields.h"
#include "search/BuildSearchURL.h"
#include "search/CAdvancedSearchOptions.h"
#include "search/SearchFieldChecks.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

// A new search as typed, wherever one is typed: the new-search wizard's page and brenvale-cli new.
// The start URL is built for a search service from the keywords (or the advanced options), or typed.
// Read turns it into the search's fields, or names the first box that fails its check.
struct NewSearchForm {
    explicit NewSearchForm(SearchHosts hosts = DefaultSearchHosts()) : advanced(std::move(hosts)) {}

    std::string name;
    bool searchEngineURL = true;
    std::string keywords;
    SearchService service = SearchService::GoogleWeb;
    CAdvancedSearchOptions advanced;
    std::string customURL = "http://";
    std::string kbytes = "0";
    std::string depth = std::to_string(DefaultSearchDepth);
    std::string pages = "0";

    // The keyword line: the accepted advanced words when there are any, else the keywords as typed.
    std::string KeywordLine() const;
    // The start URL built for the service (BuildSearchURL), whichever mode is chosen.
    std::string BuiltURL() const;
    // The box a search cannot do without that is still empty: the name first, then the chosen start
    // (the keyword line or the typed URL). None once Finish may be pressed.
    std::optional<SearchField> Missing() const;
    // The checks in the order of the page: kilobytes, depth, pages (an empty pages or kilobytes box
    // is 0), the typed URL, the built URL and the name, each checked whichever mode is chosen. The
    // typed URL gets its scheme first in custom mode. The start URL is the one the mode chooses.
    std::variant<SearchFields, SearchFieldError> Read() const;
};
