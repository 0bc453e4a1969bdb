#pragma once

#include "store/SearchList.h"

#include <string>

class Prompter;

// Writes the storage files. A save goes to temporary files beside the old ones that replace them
// only once both are complete, so a failed save leaves the last good save on disk.
class StorageWriter
{
public:
    // Gives each storage file in the folder that is missing or empty its initial text; a file with
    // any content stays as it is. Reports the first file that cannot be created and stops there.
    static bool CreateMissingFiles(const std::string& directory, Prompter& prompter);

    // Writes the search list to searchListPath and the records to the URL list beside it. Searches
    // are numbered 0 to n-1 in list order. A failure is reported with Retry and Cancel; false after
    // Cancel.
    static bool Save(const SearchList& searches, const std::string& searchListPath, Prompter& prompter);

    // One row of each file, with its CR LF.
    static void AppendSearchRow(std::string& out, int32_t id, const CQueryItem& search);
    static void AppendURLRow(std::string& out, const CURLItem& item, int32_t queryID);
};
