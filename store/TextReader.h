#pragma once

#include "records/SearchList.h"

#include <string>

class Prompter;

// Reads the two list files by splitting their text: lines at line feeds, fields at ';'. It keeps
// texts whole and reads numbers leniently; a file that cannot be read loads nothing.
class TextReader
{
public:
    // searchListPath: the search list; the URL list is found beside it. Appends to searches.
    static bool Load(const std::string& searchListPath, SearchList& searches, Prompter& prompter);

    // Leading white space, an optional sign and the leading digits; 0 without digits. Values
    // beyond 32 bits are clamped.
    static int32_t LenientNumber(const std::string& field);
};
