#include "cli/CliCommands.h"
#include "cli/CliDocument.h"
#include "engine/URLCodeMeaning.h"
#include "platform/DisplayText.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int RunResultsCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists a search's records in list order: ID, parent ID (-1 for none), state, code, depth, "
                       "length, deleted, URL, name, title, keywords and description, separated by tabs. SEARCH is "
                       "a search's name or #N, its position from 0."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"), QStringLiteral("The search."));
    const QCommandLineOption filtered(QStringLiteral("filtered"),
                                      QStringLiteral("Leave out what the stored display filter hides, as if it were "
                                                     "in use."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print a JSON array instead."));
    parser.addOptions({filtered, json});
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return UsageError(QStringLiteral("results takes one SEARCH"));

    CliDocument session(context);
    CBrenvaleDoc& document = session.Document();
    CQueryItem* search = session.Find(positional[1]);
    if (!search)
        return CliExit::Failure;
    // Nothing here is saved: the search is made active and the filter switched on for this run only.
    document.SetActiveSearch(search);
    const bool wasUsed = document.IsFilterUsed();
    if (parser.isSet(filtered)) {
        document.SetFilter(CFilterSettings::Read(context.settings, context.lists, context.prompter));
        document.EnableFilter();
    }

    QJsonArray rows;
    QString text;
    for (const auto& item : search->URLItems) {
        if (parser.isSet(filtered) && document.IsHidden(*item))
            continue;
        if (parser.isSet(json)) {
            rows.append(QJsonObject{{QStringLiteral("id"), item->ID},
                                    {QStringLiteral("parent_id"), item->ParentID()},
                                    {QStringLiteral("url"), DisplayText(item->URL)},
                                    {QStringLiteral("name"), DisplayText(item->Name)},
                                    {QStringLiteral("title"), DisplayText(item->Title)},
                                    {QStringLiteral("keywords"), DisplayText(item->Keywords)},
                                    {QStringLiteral("description"), DisplayText(item->Description)},
                                    {QStringLiteral("depth"), item->DepthLevel},
                                    {QStringLiteral("length"), item->Length},
                                    {QStringLiteral("code"), item->Code},
                                    {QStringLiteral("meaning"), QString::fromStdString(URLCodeMeaning(item->Code))},
                                    {QStringLiteral("state"), item->State},
                                    {QStringLiteral("deleted"), item->Deleted}});
        } else {
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t")
                        .arg(item->ID)
                        .arg(item->ParentID())
                        .arg(item->State)
                        .arg(item->Code)
                        .arg(item->DepthLevel)
                        .arg(item->Length)
                        .arg(item->Deleted);
            text += QStringList{CliField(item->URL), CliField(item->Name), CliField(item->Title),
                                CliField(item->Keywords), CliField(item->Description)}
                        .join(QLatin1Char('\t')) +
                    QLatin1Char('\n');
        }
    }
    if (!wasUsed)
        document.DisableFilter();
    PrintOut(parser.isSet(json) ? QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented)) : text);
    return CliExit::Ok;
}
