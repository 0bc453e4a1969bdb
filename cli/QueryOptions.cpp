/*
 * Declares and reads the options that describe a query to a search service. AddQueryOptions must
 * run before the parser gets its arguments and ReadQueryOptions after; the two are tied together
 * by the option names alone, so a name changed in one must change in the other. Reading returns at
 * an error with its message, and values read before that stay written, so the caller should not go
 * on with them.
 */
#include "cli/QueryOptions.h"

#include "platform/DisplayText.h"
#include "search/AdvancedSearchLists.h"
#include "search/CAdvancedSearchOptions.h"

#include <QCommandLineParser>
#include <array>
#include <optional>

namespace
{

struct ServiceName {
    const char* name;
    SearchService service;
};

// The parsing, the help text and the error message all read this table, so an entry added here
// shows up in the three of them. Names are matched exactly, including case.
constexpr std::array serviceNames{
    ServiceName{"google-web", SearchService::GoogleWeb},
    ServiceName{"google-directory", SearchService::GoogleDirectory},
    ServiceName{"yahoo-web", SearchService::YahooWeb},
    ServiceName{"yahoo-directory", SearchService::YahooDirectory},
};

QString ServiceList()
{
    QStringList names;
    for (const ServiceName& entry : serviceNames)
        names << QString::fromLatin1(entry.name);
    return names.join(QStringLiteral(", "));
}

// The bound shown is the last valid index, so a list of 40 entries reads "0 to 39". The count must
// not be 0, or the unsigned subtraction wraps round.
QString ListIndexHelp(const char* what, size_t count)
{
    return QStringLiteral("Index into the %1 list, 0 to %2 (default 0).").arg(QString::fromLatin1(what)).arg(count - 1);
}

// A list index typed as plain digits, within the list.
std::optional<int> ReadIndex(const QString& text, size_t count)
{
    // Nine digits at most, leading zeros included: 999999999 still fits an int, so toInt below
    // cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    // toInt alone would also take a sign or surrounding blanks, such as "+5" or " 5"; this loop
    // refuses them.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int index = text.toInt();
    // The index has no sign by now, so the cast keeps its value. With a count of 40, "39" passes
    // and "40" is refused.
    if (size_t(index) >= count)
        return std::nullopt;
    return index;
}

// Returns an error message, or an empty text when the option is absent or valid. Only a valid
// index is written to member, so otherwise the caller's earlier value stands.
QString ReadIndexOption(const QCommandLineParser& parser, const QString& name, size_t count, int& member)
{
    if (!parser.isSet(name))
        return {};
    const QString text = parser.value(name);
    const std::optional<int> index = ReadIndex(text, count);
    if (!index)
        return QStringLiteral("--%1 takes an index from 0 to %2, not '%3'").arg(name).arg(count - 1).arg(text);
    member = *index;
    return {};
}

void ReadTextOption(const QCommandLineParser& parser, const QString& name, std::string& member)
{
    // value() gives an empty text both for an absent option and for one given as empty; isSet
    // tells them apart, so an absent option leaves member alone.
    if (parser.isSet(name))
        member = StoredText(parser.value(name));
}

} // namespace

void AddQueryOptions(QCommandLineParser& parser)
{
    const auto add = [&parser](const char* name, const char* valueName, const QString& description) {
        // The value name is what makes Qt expect a value after the option; without one it would be
        // a plain flag.
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), description, QString::fromLatin1(valueName)));
    };
    add("service", "SERVICE", QStringLiteral("The search service: %1.").arg(ServiceList()));
    add("keywords", "TEXT", QStringLiteral("The keyword line, used as typed when no word option is given."));
    add("all-words", "TEXT", QStringLiteral("Advanced: all of these words."));
    add("exact-phrase", "TEXT", QStringLiteral("Advanced: this exact phrase."));
    add("any-words", "TEXT", QStringLiteral("Advanced: any of these words."));
    add("without-words", "TEXT", QStringLiteral("Advanced: none of these words."));
    add("language", "N", ListIndexHelp("language", AdvancedSearchLists::Languages().size()));
    add("domain", "TEXT", QStringLiteral("Advanced: the domain (default \"any domain\")."));
    add("results", "COUNT", QStringLiteral("Advanced: number of results, 10, 20, 30, 50 or 100 (default 100)."));
    add("google-category", "TEXT", QStringLiteral("Advanced: the Google directory category (default empty)."));
    add("yahoo-category", "N",
        ListIndexHelp("Yahoo directory category", AdvancedSearchLists::YahooCategories().size()));
    add("country", "N", ListIndexHelp("country (Yahoo web only)", AdvancedSearchLists::Countries().size()));
}

QString ReadQueryOptions(const QCommandLineParser& parser, QueryEntries& entries, CAdvancedSearchOptions& options)
{
    if (parser.isSet(QStringLiteral("service"))) {
        const QString name = parser.value(QStringLiteral("service"));
        // Cleared first because the test after the loop takes None to mean that no name matched.
        entries.service = SearchService::None;
        for (const ServiceName& entry : serviceNames) {
            if (name == QLatin1String(entry.name))
                entries.service = entry.service;
        }
        if (entries.service == SearchService::None)
            return QStringLiteral("unknown service '%1'; use one of %2").arg(name, ServiceList());
    }
    ReadTextOption(parser, QStringLiteral("keywords"), entries.keywords);

    ReadTextOption(parser, QStringLiteral("all-words"), options.m_strAllWords);
    ReadTextOption(parser, QStringLiteral("exact-phrase"), options.m_strExactPhrase);
    ReadTextOption(parser, QStringLiteral("any-words"), options.m_strAnyWords);
    ReadTextOption(parser, QStringLiteral("without-words"), options.m_strWithoutWords);
    ReadTextOption(parser, QStringLiteral("domain"), options.m_strDomain);
    ReadTextOption(parser, QStringLiteral("google-category"), options.m_strGoogleCategory);

    if (parser.isSet(QStringLiteral("results"))) {
        const QString text = parser.value(QStringLiteral("results"));
        const auto counts = AdvancedSearchLists::ResultCounts();
        // What gets stored is the position in the list, not the number typed: in a list of 10, 20,
        // 30, 50, 100, "50" becomes 3. The texts are compared, so "050" is refused, and -1 means
        // no match.
        int index = -1;
        for (size_t i = 0; i < counts.size(); ++i) {
            if (text == QLatin1String(counts[i]))
                index = int(i);
        }
        if (index < 0)
            return QStringLiteral("--results takes 10, 20, 30, 50 or 100, not '%1'").arg(text);
        options.m_nResults = index;
    }
    // The three calls run while the list is being built, before the loop looks at a result. A
    // valid index is therefore stored even when another one is wrong, and the first error in the
    // order language, yahoo-category, country is returned.
    for (const QString& error :
         {ReadIndexOption(parser, QStringLiteral("language"), AdvancedSearchLists::Languages().size(),
                          options.m_nLanguage),
          ReadIndexOption(parser, QStringLiteral("yahoo-category"), AdvancedSearchLists::YahooCategories().size(),
                          options.m_nYahooCategory),
          ReadIndexOption(parser, QStringLiteral("country"), AdvancedSearchLists::Countries().size(),
                          options.m_nCountry)}) {
        if (!error.isEmpty())
            return error;
    }
    // Reached only when no option was refused; after an error the options stay partly filled and
    // without this step.
    options.AcceptEntries();
    return {};
}
