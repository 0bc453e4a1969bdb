/*
 * Finds the service's row in a table and builds the start URL either from the row's simple
 * template or through its CAdvancedSearchOptions method.
 */
#include "search/BuildSearchURL.h"

#include "search/CAdvancedSearchOptions.h"

#include <array>

namespace
{

struct ServiceURLs {
    SearchService service;
    SearchTemplate simple;
    std::string (CAdvancedSearchOptions::*advanced)() const;
};

// SearchService::None has no row, so the search falls through to the empty result.
constexpr std::array serviceURLs{
    ServiceURLs{SearchService::GoogleWeb, SearchTemplates::GoogleWebSimple, &CAdvancedSearchOptions::GetGoogleWebURL},
    ServiceURLs{SearchService::GoogleDirectory, SearchTemplates::GoogleDirectorySimple,
                &CAdvancedSearchOptions::GetGoogleDirectoryURL},
    ServiceURLs{SearchService::YahooWeb, SearchTemplates::YahooWebSimple, &CAdvancedSearchOptions::GetYahooWebURL},
    ServiceURLs{SearchService::YahooDirectory, SearchTemplates::YahooDirectorySimple,
                &CAdvancedSearchOptions::GetYahooDirectoryURL},
};

} // namespace

std::string BuildSearchURL(SearchService service, const std::string& keywords, const CAdvancedSearchOptions& options)
{
    for (const ServiceURLs& urls : serviceURLs) {
        if (urls.service != service)
            continue;
        // Only the word fields decide: a language or domain chosen without them still gives the
        // simple URL. Once one is filled, keywords is not used.
        if (options.GetCombinedWords().empty())
            return FillSearchTemplate(urls.simple, options.Hosts(), {keywords});
        return (options.*urls.advanced)();
    }
    return {};
}
