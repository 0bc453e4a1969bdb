#pragma once

#include "records/SearchList.h"

#include <string>
#include <string_view>

class Prompter;

// Writes the storage files. A save goes to pending files beside the old ones; once all three list
// files (searches, records, links) are complete and on disk a commit marker is written, and only
// then do they replace the old ones. A save that fails or crashes before the marker leaves the old
// set; one that crashes after it is finished by CompleteInterruptedSave, so the list files are
// always from the same save.
class StorageWriter
{
public:
    // Gives each storage file in the folder that is missing or empty its initial text; a file with
    // any content stays as it is. The link list is not among them: a missing one holds no links,
    // and the next save writes it. Reports the first file that cannot be created and stops there.
    static bool CreateMissingFiles(const std::string& directory, Prompter& prompter);

    // Writes the search list to searchListPath and the records to the URL list beside it. Searches
    // are numbered 0 to n-1 in list order. A failure is reported with Retry and Cancel; false after
    // Cancel.
    static bool Save(const SearchList& searches, const std::string& searchListPath, Prompter& prompter);

    // Finishes a save that committed but was interrupted before both files replaced the old ones,
    // and removes pending files of a save that never committed. Only the folder's writer may call
    // it. The marker is obeyed only when it names exactly the list files a save writes, as regular
    // files in the folder; any other is refused and kept aside, and nothing is renamed. Returns the
    // error text, empty on success.
    static std::string CompleteInterruptedSave(const std::string& directory);
    // For a reader, which changes nothing: false when an interrupted save left the list files from
    // two saves. note says what the reader should tell (a save waiting to be finished, a refused
    // marker), empty when nothing.
    static bool ListFilesWhole(const std::string& directory, std::string& note);

    // One row of each file, with its CR LF.
    static void AppendSearchRow(std::string& out, int32_t id, const CQueryItem& search);
    static void AppendURLRow(std::string& out, const CURLItem& item, int32_t queryID);
    static void AppendLinkRow(std::string& out, int32_t queryID, const SearchLink& link, std::string_view text);
};
