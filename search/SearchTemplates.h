#pragma once

#include <initializer_list>
#include <string>

class SettingsStore;

// The host of each service's search endpoint, shared by its web and directory templates.
struct SearchHosts {
    std::string google;
    std::string yahoo;
};

enum class SearchHost { Google, Yahoo };

// A search-service URL template: the path and query after the host, with "%s" (and one "%d")
// placeholders filled in order.
struct SearchTemplate {
    int id; // the string number the template is known by
    SearchHost host;
    const char* pathAndQuery;
};

namespace SearchTemplates
{

inline constexpr SearchTemplate GoogleWebSimple{61229, SearchHost::Google, "/search?q=%s&hl=en&num=100"};
inline constexpr SearchTemplate GoogleDirectorySimple{61230, SearchHost::Google,
                                                      "/search?q=%s&hl=en&cat=gwd/Top&num=100"};
inline constexpr SearchTemplate YahooWebSimple{61231, SearchHost::Yahoo, "/search/msie?p=%s&n=100"};
inline constexpr SearchTemplate YahooDirectorySimple{61232, SearchHost::Yahoo, "/search/dir?fr=sfp&p=%s&n=100"};
inline constexpr SearchTemplate GoogleWebAdvanced{
    61233, SearchHost::Google, "/search?as_q=%s&as_epq=%s&as_oq=%s&as_eq=%s&lr=%s&num=%s&hl=en&as_sitesearch=%s"};
inline constexpr SearchTemplate GoogleDirectoryAdvanced{61234, SearchHost::Google,
                                                        "/search?q=%s&hl=en&cat=gwd/Top/%s&num=%s"};
inline constexpr SearchTemplate YahooWebAdvanced{61235, SearchHost::Yahoo,
                                                 "/search?va=%s&vp=%s&vo=%s&ve=%s&fl=%d&vl=%s&n=%s&vs=%s&vc=%s"};
inline constexpr SearchTemplate YahooDirectoryAdvanced{61236, SearchHost::Yahoo,
                                                       "/search/dir?va=%s&vp=%s&vo=%s&ve=%s&r=%s&n=%s"};

} // namespace SearchTemplates

// The hosts from the settings store (their defaults when unset).
SearchHosts ReadSearchHosts(const SettingsStore& settings);
SearchHosts DefaultSearchHosts();

// A typed value as it goes into a URL: as typed (spaces, quotes, non-ASCII bytes and all; the
// fetcher escapes what may not be sent raw), except the four characters that would change what
// the URL means: '&' and '#' would end the value, '+' would read as a space and '%' as the start
// of an escape. They become %26, %23, %2B and %25.
std::string QueryValue(const std::string& text);

// "http://", the template's host and its path and query, with the placeholders filled in order by
// the values (each through QueryValue).
std::string FillSearchTemplate(const SearchTemplate& format, const SearchHosts& hosts,
                               std::initializer_list<std::string> values);

// The advanced URLs' final pass: every space becomes '+'.
std::string SpacesToPlus(std::string url);
