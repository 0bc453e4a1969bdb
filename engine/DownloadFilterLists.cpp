/*
 * Supplies the download filter's built-in texts, reads and writes the include and exclude list
 * files, and joins them into a parser configuration. The lists travel as whole texts; splitting
 * them into entries is left to the parser. File trouble goes through the Prompter passed in, so
 * reading or writing may stop to ask the user.
 */
#include "engine/DownloadFilterLists.h"

#include "platform/FileFunctions.h"
#include "platform/ListFilePaths.h"
#include "records/URLText.h"

std::string SkipRulesText()
{
    // Two rules: the one for google.com has four patterns, the one for yahoo.com has one.
    return "google.com:&start=,selm=*@,browse_thread,directory.;yahoo.com:&b=";
}

const std::vector<std::string>& DefaultIncludeEntries()
{
    // "https:" as well: https links are followed once "Fetch https pages" is on.
    static const std::vector<std::string> entries{"http:", "https:"};
    return entries;
}

const std::vector<std::string>& DefaultExcludeEntries()
{
    static const std::vector<std::string> entries{
        "googleadservices.com", "cache",         "related", "answers.com", "javascript", "doubleclick", ".jpg", ".gif",
        "dictionary.com",       "output=gplain", "ai=",
    };
    return entries;
}

void AddFilterDefaults(std::string& includeText, std::string& excludeText)
{
    // Trimming first keeps blank lines at the end from piling up before the new entries.
    includeText = TrimRight(std::move(includeText));
    if (!includeText.empty())
        includeText += "\r\n";
    excludeText = TrimRight(std::move(excludeText));
    if (!excludeText.empty())
        excludeText += "\r\n";

    // An include text "a" becomes "a", "http:" and "https:", each ending its line. Entries already
    // present are not looked for, so a second call adds them again.
    for (const std::string& entry : DefaultIncludeEntries())
        includeText += entry + "\r\n";
    const std::vector<std::string>& entries = DefaultExcludeEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The separator goes before each entry but the first, so the exclude text ends without a
        // line break.
        if (i > 0)
            excludeText += "\r\n";
        excludeText += entries[i];
    }
}

std::string ReadFilterList(const std::string& path, Prompter& prompter)
{
    // A missing file is a normal empty list, so it is tested first and raises no question.
    return FileExists(path) ? ReadWholeFile(path, prompter) : std::string();
}

bool WriteFilterLists(const std::string& includeText, const std::string& excludeText, const ListFilePaths& lists,
                      Prompter& prompter)
{
    // Both files are written even when the first one fails, as the page does.
    const bool include = WriteWholeFile(Trim(includeText), lists.inclListPath, prompter);
    // Kept in its own variable: written directly after && it would be skipped when the include
    // file fails.
    const bool exclude = WriteWholeFile(Trim(excludeText), lists.exclListPath, prompter);
    return include && exclude;
}

CPageParser::Configuration ParserConfigurationFromListFiles(const ListFilePaths& lists, Prompter& prompter,
                                                            int32_t extractionMask, bool httpsPages)
{
    // Both files are read as arguments of one call, so C++ does not fix which is read, or asked
    // about, first.
    return CPageParser::MakeConfiguration(ReadFilterList(lists.inclListPath, prompter), SkipRulesText(),
                                          ReadFilterList(lists.exclListPath, prompter), extractionMask, httpsPages);
}

void ConfigureParserFromListFiles(CPageParser& parser, const ListFilePaths& lists, Prompter& prompter,
                                  int32_t extractionMask, bool httpsPages)
{
    parser.Configure(ParserConfigurationFromListFiles(lists, prompter, extractionMask, httpsPages));
}
