/*
 * Removes one search by handing its texts and the deletion itself to RunConfirmedSearchCommand,
 * which insists on --yes and saves afterwards.
 */
#include "cli/CliCommands.h"
#include "cli/ConfirmedSearchCommand.h"
#include "store/CBrenvaleDoc.h"

int RunDeleteCommand(CliContext& context, const QStringList& args)
{
    return RunConfirmedSearchCommand(
        context, args,
        {QStringLiteral("Deletes a search with all its records and saves."),
         QStringLiteral("delete removes the search and its results for good; confirm with --yes"),
         [](CBrenvaleDoc& document, CQueryItem& search) {
             // Deleting leaves no search active; another search that was active stays so.
             CQueryItem* active = document.GetActiveSearch() == &search ? nullptr : document.GetActiveSearch();
             // The active search has to be worked out before this call, while search still exists
             // to be compared.
             document.DeleteSearch(document.FindSearch(&search), nullptr);
             document.SetActiveSearch(active);
         }});
}
