/*
 * Supplies the texts and the clearing step for deleting a search's records;
 * RunConfirmedSearchCommand receives them with the arguments, and its result is the exit code.
 */
#include "cli/CliCommands.h"
#include "cli/ConfirmedSearchCommand.h"
#include "store/CBrenvaleDoc.h"

int RunClearCommand(CliContext& context, const QStringList& args)
{
    return RunConfirmedSearchCommand(
        context, args,
        {QStringLiteral("Deletes every record of a search, keeping the search, and saves."),
         QStringLiteral("clear deletes all results of the search for good; confirm with --yes"),
         [](CBrenvaleDoc& document, CQueryItem& search) { document.ClearSearchResults(search); }});
}
