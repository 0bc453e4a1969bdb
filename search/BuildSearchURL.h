#pragma once

#include <string>

class CAdvancedSearchOptions;

// The search services a start URL can be built for; None when no service is chosen.
enum class SearchService { None, GoogleWeb, GoogleDirectory, YahooWeb, YahooDirectory };

// The start URL of a new search for a service: the service's advanced URL when any advanced word
// field is filled, else its simple URL with the keywords as typed (not trimmed). Empty for None.
// The new-search wizard and the command line both build start URLs here.
std::string BuildSearchURL(SearchService service, const std::string& keywords, const CAdvancedSearchOptions& options);
