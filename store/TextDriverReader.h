#pragma once

#include "store/SearchList.h"

#include <string>

class Prompter;

// Reads the two list files through the text driver, as two tables. Any failure is reported once
// and leaves searches as it was, so the text reader can load the same files afterwards.
class TextDriverReader
{
public:
    // searchListPath: the search list; the URL list is found beside it. Appends to searches.
    static bool Load(const std::string& searchListPath, SearchList& searches, Prompter& prompter);

    static std::string ConnectString(const std::string& directory);
    static std::string SearchStatement(const std::string& table);
    // withStatus: the last column, Status, which files written before it existed lack.
    static std::string URLStatement(const std::string& table, bool withStatus = true);
};
