#include "platform/LogCategories.h"

#include <string>

Q_LOGGING_CATEGORY(lcFetch, "brenvale.fetch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDispatch, "brenvale.dispatch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRobots, "brenvale.robots", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStore, "brenvale.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFilter, "brenvale.filter", QtInfoMsg)

namespace DecisionLog
{

void UseMessagePattern()
{
    // Messages of no category (the default one) keep Qt's plain form.
    qSetMessagePattern(QStringLiteral("%{if-category}%{time h:mm:ss.zzz} %{category}: %{endif}%{message}"));
}

void TurnAllOn()
{
    QLoggingCategory::setFilterRules(QLatin1String(AllOnRules));
}

QString SafeURL(std::string_view url)
{
    // Cut by hand rather than through QUrl, which would re-encode the rest: a line shows the
    // address as the records keep it, so that it can be searched for.
    const size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        const size_t start = scheme + 3;
        const std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
        const size_t at = authority.rfind('@');
        const size_t colon = authority.find(':');
        if (at != std::string_view::npos && colon < at) {
            std::string cut(url.substr(0, start + colon));
            cut += url.substr(start + at);
            return QString::fromStdString(cut);
        }
    }
    return QString::fromUtf8(url.data(), qsizetype(url.size()));
}

} // namespace DecisionLog
