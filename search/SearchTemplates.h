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

// A query value as it may stand in a URL: a space becomes '+', and every byte that would end the
// value, change its meaning or is not allowed in a URL ('&', '#', '+', '%', '=', quotes, controls,
// non-ASCII) is percent-encoded. Letters, digits and "-._~/:@!$'()*,?" stay as typed.
std::string EncodeQueryValue(const std::string& text);

// "http://", the template's host and its path and query, with the placeholders filled in order by
// the encoded values.
std::string FillSearchTemplate(const SearchTemplate& format, const SearchHosts& hosts,
                               std::initializer_list<std::string> values);
