/*
 * Builds a search service's URL from a template, a pair of hosts and a list of values. Values are
 * escaped one by one as they are inserted, so an '&' in a value cannot be mistaken for the
 * template's own separators.
 */
#include "search/SearchTemplates.h"

#include "platform/Settings.h"

#include <QtGlobal>
#include <algorithm>

SearchHosts ReadSearchHosts(const SettingsStore& settings)
{
    return {settings.Get(Settings::GoogleHost), settings.Get(Settings::YahooHost)};
}

SearchHosts DefaultSearchHosts()
{
    return {Settings::GoogleHost.defaultValue, Settings::YahooHost.defaultValue};
}

std::string QueryValue(const std::string& text)
{
    std::string value;
    value.reserve(text.size());
    // One pass over the typed text means the '%' of an added escape is not escaped again: "a+b
    // 50%" becomes "a%2Bb 50%25".
    for (char c : text) {
        switch (c) {
        case '&':
            value += "%26";
            break;
        case '#':
            value += "%23";
            break;
        case '+':
            value += "%2B";
            break;
        case '%':
            value += "%25";
            break;
        default:
            value += c;
            break;
        }
    }
    return value;
}

// This belongs after QueryValue: a typed '+' is "%2B" by then, so it stays distinct from a space.
std::string SpacesToPlus(std::string url)
{
    std::replace(url.begin(), url.end(), ' ', '+');
    return url;
}

std::string FillSearchTemplate(const SearchTemplate& format, const SearchHosts& hosts,
                               std::initializer_list<std::string> values)
{
    std::string url = "http://";
    url += format.host == SearchHost::Google ? hosts.google : hosts.yahoo;
    auto value = values.begin();
    for (const char* p = format.pathAndQuery; *p; ++p) {
        // "%s" and "%d" are filled alike, with text; a '%' before any other character is copied.
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            Q_ASSERT(value != values.end());
            if (value != values.end())
                url += QueryValue(*value++);
            ++p;
        } else {
            url += *p;
        }
    }
    Q_ASSERT(value == values.end());
    return url;
}
