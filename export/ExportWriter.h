#pragma once

#include "export/ExportField.h"

#include <string>
#include <string_view>
#include <vector>

class CBrenvaleDoc;
class Prompter;
struct CQueryItem;
struct CURLItem;

// What the export wizard hands the writer.
struct ExportChoices {
    bool allSearches = false; // else the active search
    std::string fileName;     // a bare name (in the working folder) or a path
    std::string delimiter = ",";
    std::vector<ExportField> fields = DefaultSelectedFields();
    bool headerWanted = false;
    std::string headerText;
    // "Broken links" instead of the records: one line per link whose target failed, with the
    // fixed fields BrokenLinkFields, in link order; fields are then not used.
    bool brokenLinks = false;
};

enum class ExportResult { Written, Refused, Declined, Failed };

// Writes the records of the active search, or of every search, as delimited text: an optional
// header line, then one line per record not marked deleted, in search-list and record-list order.
// "ID" writes the number the URL list shows (ID + 1) bare; every other value is enclosed in double
// quotes, with its own double quotes doubled and its line breaks turned into spaces.
class ExportWriter
{
public:
    // "BRV_<active search>_URLs.txt" (path separators in the name replaced) or "BRV_URLs.txt".
    static std::string DefaultFileName(const CBrenvaleDoc& document, bool allSearches);
    // The extension a file with this delimiter goes by: "csv" for a comma, "tsv" for a tab, else "txt".
    static std::string FileExtensionFor(const std::string& delimiter);
    // "[field]" for each field, each followed by the delimiter, with every trailing character that
    // occurs in the delimiter removed.
    static std::string DefaultHeaderText(const std::vector<ExportField>& fields, const std::string& delimiter);

    // Refuses the program's storage files, asks before replacing an existing file, then writes.
    // Every outcome but Written has been told to the user.
    // With shown, only those records of the active search, in that order (the rows a list shows).
    static ExportResult Export(const CBrenvaleDoc& document, const ExportChoices& choices, Prompter& prompter,
                               const std::vector<const CURLItem*>* shown = nullptr);

    // The broken-link lines' fields: the page that holds the link, its text, the target, the
    // target's HTTP status (bare) and what its fetch came to.
    static constexpr const char* BrokenLinkFields[] = {"Page", "Text", "URL", "Status", "Result"};
    // "[Page],[Text],..." with the delimiter, as DefaultHeaderText makes it.
    static std::string BrokenLinksHeaderText(const std::string& delimiter);
    static void AppendBrokenLinkLine(std::string& out, const CURLItem& page, std::string_view text,
                                     const CURLItem& target, const std::string& delimiter);

    // One record's line with its CR LF.
    static void AppendLine(std::string& out, const CURLItem& item, const CQueryItem& search,
                           const ExportChoices& choices);
    // Whether the file is one of the storage files in the folder, by canonical path.
    static bool IsStorageFile(const std::string& fileName, const std::string& programDirectory);

    // What the desktop program says after a finished export, naming the file it offers to open.
    static std::string CompletedQuestion(const std::string& path);
};
