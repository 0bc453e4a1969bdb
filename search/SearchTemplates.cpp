#include "search/SearchTemplates.h"

#include "shell/Settings.h"

#include <QByteArray>
#include <QtGlobal>

SearchHosts ReadSearchHosts(const SettingsStore& settings)
{
    return {settings.Get(Settings::GoogleHost), settings.Get(Settings::YahooHost)};
}

SearchHosts DefaultSearchHosts()
{
    return {Settings::GoogleHost.defaultValue, Settings::YahooHost.defaultValue};
}

std::string EncodeQueryValue(const std::string& text)
{
    // User text is data: unescaped, an '&' or '#' would start another parameter or a fragment,
    // and a space makes the URL unusable for the fetcher.
    QByteArray encoded = QByteArray(text.data(), qsizetype(text.size())).toPercentEncoding(" /:@!$'()*,?");
    encoded.replace(' ', '+');
    return encoded.toStdString();
}

std::string FillSearchTemplate(const SearchTemplate& format, const SearchHosts& hosts,
                               std::initializer_list<std::string> values)
{
    std::string url = "http://";
    url += format.host == SearchHost::Google ? hosts.google : hosts.yahoo;
    auto value = values.begin();
    for (const char* p = format.pathAndQuery; *p; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            Q_ASSERT(value != values.end());
            if (value != values.end())
                url += EncodeQueryValue(*value++);
            ++p;
        } else {
            url += *p;
        }
    }
    Q_ASSERT(value == values.end());
    return url;
}
