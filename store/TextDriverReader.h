#pragma once

#include "records/SearchList.h"

#include <cstdint>
#include <functional>
#include <string>

class Prompter;

// Reads the two list files through the text driver, as two tables. Any failure is reported once
// and leaves searches as it was, so the text reader can load the same files afterwards.
class TextDriverReader
{
public:
    // searchListPath: the search list; the URL list is found beside it. Appends to searches.
    static bool Load(const std::string& searchListPath, SearchList& searches, Prompter& prompter);

    // For output of any size, without holding the records. LoadSearchesOnly reads the searches and
    // checks that every record row converts, keeping no record: false, with nothing reported,
    // wherever Load would fail. ForEachRecord then hands each record of one of those searches to
    // onRecord, in file order, as Load would attach it; its Parent carries only the parent's ID.
    static bool LoadSearchesOnly(const std::string& searchListPath, SearchList& searches);
    static bool ForEachRecord(const std::string& searchListPath, const SearchList& searches, const CQueryItem& search,
                              const std::function<void(const CURLItem&)>& onRecord);

    static std::string ConnectString(const std::string& directory);
    static std::string SearchStatement(const std::string& table);
    // The URL list's first columns, all of them unless fewer are asked for.
    static std::string URLStatement(const std::string& table, size_t columns = SIZE_MAX);
};
