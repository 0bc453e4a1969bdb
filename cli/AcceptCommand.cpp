#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"
#include "platform/DisplayText.h"

#include <QCommandLineParser>

int RunAcceptCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tells for each address whether the download filter (the data directory's include and "
                       "exclude lists and the search-service rules) accepts it, and which rule decided."));
    parser.addPositionalArgument(QStringLiteral("URL"), QStringLiteral("The addresses to test."),
                                 QStringLiteral("URL..."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON array."));
    parser.addOption(json);
    if (const std::optional<int> done = ParseCommandArguments(parser, args))
        return *done;

    QStringList urls = parser.positionalArguments();
    urls.removeFirst(); // the command's own name
    if (urls.isEmpty())
        return UsageError(QStringLiteral("accept needs at least one URL"));

    CPageParser pageParser;
    ConfigureParserFromListFiles(pageParser, context.lists, context.prompter, CPageParser::CrawlMask);

    QString text = parser.isSet(json) ? QStringLiteral("[") : QString();
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const std::string url = StoredText(urls[i]);
        const LinkVerdict verdict = pageParser.ExplainLink(url);
        if (parser.isSet(json)) {
            text += (i > 0 ? QStringLiteral(", ") : QString()) + QStringLiteral("{\"url\": ") + JsonString(url) +
                    QStringLiteral(", \"accepted\": ") +
                    (verdict.accepted ? QStringLiteral("true") : QStringLiteral("false")) +
                    QStringLiteral(", \"reason\": ") + JsonString(verdict.Reason()) + QLatin1Char('}');
        } else {
            text += DisplayText(url) + QLatin1Char('\t') + DisplayText(verdict.Reason()) + QLatin1Char('\n');
        }
    }
    if (parser.isSet(json))
        text += QStringLiteral("]\n");
    PrintOut(text);
    return CliExit::Ok;
}
