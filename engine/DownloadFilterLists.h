#pragma once

#include "engine/CPageParser.h"

#include <cstdint>
#include <string>
#include <vector>

class Prompter;
struct ListFilePaths;

// The download filter's texts and list files, without any window: the settings page, the crawl
// and brenvale-cli share them.

// The search-service rules (string resource 61238): a host text, ':' and ','-separated patterns,
// one rule per ';'.
std::string SkipRulesText();

// The entries "Add Defaults" offers.
const std::vector<std::string>& DefaultIncludeEntries();
const std::vector<std::string>& DefaultExcludeEntries();

// "Add Defaults": trims the end of each text, starts a new line when it is not empty, then appends
// the include defaults, each ending its line, to the include text and the exclude defaults, one per
// line, to the exclude text.
void AddFilterDefaults(std::string& includeText, std::string& excludeText);

// The whole text of a list file, or "" when it does not exist. A file that exists but cannot be
// read gets the Retry/Cancel question; Cancel gives "".
std::string ReadFilterList(const std::string& path, Prompter& prompter);

// The apply step of the settings page: trims both texts and writes them, empty ones included.
// Returns false when either file could not be written (that file keeps its old contents).
bool WriteFilterLists(const std::string& includeText, const std::string& excludeText, const ListFilePaths& lists,
                      Prompter& prompter);

// The parser's configuration as the crawl makes it: the include and exclude list files, the skip
// rules, the given extraction mask (CPageParser::CrawlMask at Start, InitialMask when the window is
// made) and whether https links are followed.
CPageParser::Configuration ParserConfigurationFromListFiles(const ListFilePaths& lists, Prompter& prompter,
                                                            int32_t extractionMask, bool httpsPages);
// Configures the parser with that configuration.
void ConfigureParserFromListFiles(CPageParser& parser, const ListFilePaths& lists, Prompter& prompter,
                                  int32_t extractionMask, bool httpsPages);
