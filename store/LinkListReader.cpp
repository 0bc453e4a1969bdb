/*
 * Loads the whole link list, normalizes its encoding and line ends, and passes each usable row to
 * the callback in file order. The header line is skipped by position and not checked, so the
 * column order is fixed here.
 */
#include "store/LinkListReader.h"

#include "platform/FileFunctions.h"
#include "records/URLText.h"
#include "store/ListFileText.h"
#include "store/StorageFormat.h"

#include <charconv>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace
{

// from_chars stops at the first character it cannot use, so the end pointer must be checked too:
// "12x" is refused for its rest, and "2147483648" for being out of range.
std::optional<int32_t> WholeNumber(const std::string& field)
{
    const std::string text = Trim(field);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

void LinkListReader::Read(const std::string& directory, Prompter& prompter, const OnRow& onRow)
{
    const std::string path = directory + StorageFormat::LinkListName;
    struct stat status = {};
    // Folders from before the link list have none: no links, nothing to tell.
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return;
    std::string text = ReadWholeFileBytes(path, prompter);
    if (auto normalized = NormalizedListFileText(text))
        text = std::move(*normalized);
    std::vector<std::string> fields;
    size_t start = text.find('\n'); // the header line
    while (start != std::string::npos && start < text.size()) {
        // start stays on the LF before the row. A last row without LF ends at the text's size,
        // which also ends the loop.
        const size_t end = std::min(text.find('\n', start + 1), text.size());
        const std::string line = Trim(text.substr(start + 1, end - start - 1));
        start = end;
        if (SplitDelimited(fields, line, ';') < 4)
            continue;
        const auto queryID = WholeNumber(fields[0]);
        const auto from = WholeNumber(fields[1]);
        const auto to = WholeNumber(fields[2]);
        if (queryID && from && to)
            onRow(*queryID, *from, *to, fields[3]);
    }
}
