/*
 * Prints one row per search of the document, either as tab-separated text or as a JSON array. The
 * arguments are settled first, then the document is opened for reading and its search list walked
 * once. The whole output is gathered before the single print, and the session supplies the exit
 * status last.
 */
#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "platform/DisplayText.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int RunSearchesCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the searches in list order: name, start URL, depth, page and kilobyte limits, pages "
                       "visited (done records of all records) and downloaded kilobytes, separated by tabs."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print a JSON array instead."));
    parser.addOption(json);
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    // The command's own name is the first positional argument, as main leaves it in args:
    // "searches" alone counts 1, and "searches extra" counts 2 and is refused.
    if (parser.positionalArguments().size() > 1)
        return UsageError(QStringLiteral("searches takes no arguments"));

    CliDocument session(context, CliDocument::Access::Read);
    const CBrenvaleDoc& document = session.Document();
    QJsonArray rows;
    QString text;
    for (const auto& search : document.GetSearchList()) {
        // Converted because QJsonValue has no constructor for size_t, and the call would be
        // ambiguous.
        const qint64 records = qint64(search->URLItems.size());
        if (parser.isSet(json)) {
            // The active search is told by its address, not its name, so two searches of the same
            // name stay apart.
            rows.append(QJsonObject{{QStringLiteral("name"), DisplayText(search->Name)},
                                    {QStringLiteral("url"), DisplayText(search->URL)},
                                    {QStringLiteral("depth"), search->MaxDepthLevel},
                                    {QStringLiteral("pages"), search->MaxPages},
                                    {QStringLiteral("kbytes"), search->MaxKBytes},
                                    {QStringLiteral("visited"), search->PagesVisited()},
                                    {QStringLiteral("records"), records},
                                    {QStringLiteral("downloaded_kbytes"), qint64(search->DownloadedKBytes())},
                                    {QStringLiteral("active"), search.get() == document.GetActiveSearch()}});
        } else {
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6 of %7\t%8\n")
                        .arg(CliField(search->Name), CliField(search->URL))
                        .arg(search->MaxDepthLevel)
                        .arg(search->MaxPages)
                        .arg(search->MaxKBytes)
                        .arg(search->PagesVisited())
                        .arg(records)
                        .arg(qint64(search->DownloadedKBytes()));
        }
    }
    // With no searches the JSON form is still a valid, empty array, while the text form is empty.
    PrintOut(parser.isSet(json) ? QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented)) : text);
    return session.ReadExit();
}
