#include "cli/CliCommands.h"

#include <array>

std::span<const CliCommand> CliCommands()
{
    static const std::array commands{
        CliCommand{"parse", "Parse a saved page and print its title, keywords, description and links.",
                   RunParseCommand},
        CliCommand{"accept", "Tell whether the download filter accepts each address, and why.", RunAcceptCommand},
        CliCommand{"query", "Print the start URL built for a search service.", RunQueryCommand},
        CliCommand{"crawl", "Run a stored search until its crawl ends, then save the results.", RunCrawlCommand},
    };
    return commands;
}
