/*
 * Runs the page parser over a saved file and prints what it found, as labelled lines or as one
 * JSON object. The arguments are checked before the file is opened, and the whole file is read
 * into memory. The parser is then configured from the list files and the https setting, and one
 * Parse call fills the result that the two report functions format.
 */
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"
#include "platform/DisplayText.h"
#include "platform/Settings.h"

#include <QCommandLineParser>
#include <QFile>

namespace
{

QString PlainReport(const CPageResult& result)
{
    QString text = QStringLiteral("Title: %1\nKeywords: %2\nDescription: %3\nLinks: %4\n")
                       .arg(CliField(result.Title), CliField(result.Keywords), CliField(result.Description))
                       .arg(result.Links.size());
    // One link a line: the address, a tab, the anchor text, as data: control characters escaped.
    for (const CPageLink& link : result.Links)
        text += CliField(link.URL) + QLatin1Char('\t') + CliField(link.Text) + QLatin1Char('\n');
    return text;
}

// Builds the object by hand on one line. JsonString supplies the quotes around each text, so the
// literals here hold quotes for the keys only. A page without links gives "links": [].
QString JsonReport(const CPageResult& result)
{
    QString text = QStringLiteral("{\"title\": ") + JsonString(result.Title) + QStringLiteral(", \"keywords\": ") +
                   JsonString(result.Keywords) + QStringLiteral(", \"description\": ") +
                   JsonString(result.Description) + QStringLiteral(", \"links\": [");
    for (std::size_t i = 0; i < result.Links.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QStringLiteral("{\"text\": ") + JsonString(result.Links[i].Text) + QStringLiteral(", \"url\": ") +
                JsonString(result.Links[i].URL) + QLatin1Char('}');
    }
    return text + QStringLiteral("]}\n");
}

} // namespace

int RunParseCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Parses FILE as the page fetched from URL, with the parser configured as a crawl configures "
                       "it (the data directory's include and exclude lists, the search-service rules), and prints "
                       "the title, keywords, description and every accepted link in page order. The texts are "
                       "read in the charset the page names (a byte-order mark or a <meta> tag), else as UTF-8 "
                       "when they are valid UTF-8, else as windows-1252, and printed in UTF-8."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The saved page."));
    const QCommandLineOption base(QStringLiteral("base"), QStringLiteral("The address the page was fetched from."),
                                  QStringLiteral("URL"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    parser.addOptions({base, json});
    if (const std::optional<int> done = ParseCommandArguments(parser, args))
        return *done;

    QStringList files = parser.positionalArguments();
    files.removeFirst(); // the command's own name
    if (files.size() != 1)
        return UsageError(QStringLiteral("parse takes exactly one FILE"));
    // Testing the value instead of isSet refuses a missing --base and an empty one alike.
    if (parser.value(base).isEmpty())
        return UsageError(QStringLiteral("parse needs --base URL"));

    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("cannot read '%1': %2").arg(files.first(), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own: after a read error it returns the bytes it got so
    // far. Without this check a page cut short would be parsed as if it were whole.
    if (file.error() != QFileDevice::NoError)
        return Failure(QStringLiteral("cannot read '%1': %2").arg(files.first(), file.errorString()));

    CPageParser pageParser;
    // The configuration has to be in place before Parse, as it decides which links are accepted. A
    // nonzero AllowHTTPS setting counts as on.
    ConfigureParserFromListFiles(pageParser, context.lists, context.prompter, CPageParser::CrawlMask,
                                 context.settings.Get(Settings::AllowHTTPS) != 0);
    CPageResult result;
    // The view does not copy, so bytes must stay alive and unchanged during the call. Its explicit
    // length lets a page hold zero bytes without ending at the first one.
    pageParser.Parse(std::string_view(bytes.constData(), std::size_t(bytes.size())), result,
                     StoredText(parser.value(base)));

    PrintOut(parser.isSet(json) ? JsonReport(result) : PlainReport(result));
    return CliExit::Ok;
}
