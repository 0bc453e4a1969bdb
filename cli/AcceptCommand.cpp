/*
 * Tests addresses against the download filter without fetching them. The arguments are parsed
 * first, then one CPageParser is set up from the list files and asked for a verdict on each
 * address in turn. The answers are gathered in one text, as tab-separated lines or a JSON array,
 * and printed at the end.
 */
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"
#include "platform/DisplayText.h"
#include "platform/Settings.h"
#include "records/URLText.h"

#include <QCommandLineParser>

int RunAcceptCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tells for each address whether the download filter (the data directory's include and "
                       "exclude lists and the search-service rules) accepts it, and which rule decided. An https "
                       "address the filter accepts is followed only while https pages are fetched."));
    parser.addPositionalArgument(QStringLiteral("URL"), QStringLiteral("The addresses to test."),
                                 QStringLiteral("URL..."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON array."));
    const QCommandLineOption https(QStringLiteral("https"),
                                   QStringLiteral("Decide as a crawl with --https does (default: the setting "
                                                  "\"Fetch https pages\", off)."));
    parser.addOptions({json, https});
    if (const std::optional<int> done = ParseCommandArguments(parser, args))
        return *done;

    QStringList urls = parser.positionalArguments();
    // Parsing drops the program name put in front but leaves the command name among the positional
    // arguments, so "accept URL" arrives here as two entries.
    urls.removeFirst(); // the command's own name
    if (urls.isEmpty())
        return UsageError(QStringLiteral("accept needs at least one URL"));

    // The option can only switch https on; without it the stored setting decides.
    const bool httpsPages = parser.isSet(https) || context.settings.Get(Settings::AllowHTTPS) != 0;
    CPageParser pageParser;
    ConfigureParserFromListFiles(pageParser, context.lists, context.prompter, CPageParser::CrawlMask, httpsPages);

    QString text = parser.isSet(json) ? QStringLiteral("[") : QString();
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const std::string url = StoredText(urls[i]);
        const LinkVerdict verdict = pageParser.ExplainLink(url);
        // The scheme is compared in lower case, so an address starting with "HTTPS:" gets the note
        // below too. The note changes only the reason, and "accepted" stays true.
        std::string reason = verdict.Reason();
        // The filter passes it, the crawl does not fetch it: say so, or the answer misleads.
        if (verdict.accepted && !httpsPages && LowerCase(url).starts_with("https:"))
            reason += "; not followed while \"Fetch https pages\" is off (crawl --https)";
        // The separator goes before every element but the first, which leaves no trailing comma in
        // the array.
        if (parser.isSet(json)) {
            text += (i > 0 ? QStringLiteral(", ") : QString()) + QStringLiteral("{\"url\": ") + JsonString(url) +
                    QStringLiteral(", \"accepted\": ") +
                    (verdict.accepted ? QStringLiteral("true") : QStringLiteral("false")) +
                    QStringLiteral(", \"reason\": ") + JsonString(reason) + QLatin1Char('}');
        } else {
            text += DisplayText(url) + QLatin1Char('\t') + DisplayText(reason) + QLatin1Char('\n');
        }
    }
    if (parser.isSet(json))
        text += QStringLiteral("]\n");
    PrintOut(text);
    // The exit code says that the test ran, not how it came out: a rejected address also ends with
    // 0.
    return CliExit::Ok;
}
