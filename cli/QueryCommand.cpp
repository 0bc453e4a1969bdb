/*
 * Prints the start URL for a search service without opening a document. ReadQueryOptions fills the
 * entries and the advanced options, and BuildSearchURL turns both into the printed address.
 */
#include "cli/CliCommands.h"
#include "cli/QueryOptions.h"
#include "platform/DisplayText.h"
#include "search/CAdvancedSearchOptions.h"

#include <QCommandLineParser>

int RunQueryCommand(CliContext& context, const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the start URL that the new-search wizard builds for a search service from the keyword "
                       "line or, when any word option is given, from the advanced search options."));
    AddQueryOptions(parser);
    if (const auto done = ParseCommandArguments(parser, args))
        return *done;
    if (parser.positionalArguments().size() > 1)
        return UsageError(QStringLiteral("query takes no arguments, not '%1'").arg(parser.positionalArguments()[1]));

    QueryEntries entries;
    CAdvancedSearchOptions options(ReadSearchHosts(context.settings));
    const QString error = ReadQueryOptions(parser, entries, options);
    if (!error.isEmpty())
        return UsageError(error);
    // ReadQueryOptions lets a missing --service pass as None, since the new command may have a
    // typed URL instead. Here there would be nothing to build for, so it is an error.
    if (entries.service == SearchService::None)
        return UsageError(QStringLiteral("query needs --service"));

    PrintOut(DisplayText(BuildSearchURL(entries.service, entries.keywords, options)) + QLatin1Char('\n'));
    return CliExit::Ok;
}
