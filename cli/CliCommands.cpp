/*
 * Holds the table that ties each command name to its summary and the function that runs it. A new
 * command needs an entry here and a declaration in the header.
 */
#include "cli/CliCommands.h"

#include <array>

std::span<const CliCommand> CliCommands()
{
    // Static, because the returned span only points at the entries and a local array would be gone
    // after the return. The array takes its size from the entries, so no count has to be kept in
    // step.
    static const std::array commands{
        CliCommand{"parse", "Parse a saved page and print its title, keywords, description and links.",
                   RunParseCommand},
        CliCommand{"accept", "Tell whether the download filter accepts each address, and why.", RunAcceptCommand},
        CliCommand{"query", "Print the start URL built for a search service.", RunQueryCommand},
        CliCommand{"searches", "List the searches with their limits and progress.", RunSearchesCommand},
        CliCommand{"new", "Add a search, make it active and save.", RunNewCommand},
        CliCommand{"results", "List the records of a search.", RunResultsCommand},
        CliCommand{"summary", "Sum up a search: status classes, depths, content types, response times, broken links.",
                   RunSummaryCommand},
        CliCommand{"links", "List the links between the pages of a search, with each target's status.",
                   RunLinksCommand},
        CliCommand{"export", "Export the records of a search or of all searches to a delimited file.",
                   RunExportCommand},
        CliCommand{"delete", "Delete a search and its records.", RunDeleteCommand},
        CliCommand{"clear", "Delete all records of a search.", RunClearCommand},
        CliCommand{"crawl", "Run a stored search until its crawl ends, then save the results.", RunCrawlCommand},
    };
    return commands;
}
