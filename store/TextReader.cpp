#include "store/TextReader.h"

#include "platform/FileFunctions.h"
#include "records/URLText.h"
#include "store/ListFileText.h"
#include "store/StorageFormat.h"
#include "store/StoredListLoader.h"
#include "store/URLListColumns.h"

#include <algorithm>
#include <cstring>
#include <limits>

int32_t TextReader::LenientNumber(const std::string& field)
{
    size_t i = 0;
    while (i < field.size() && IsTrimSpace(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    int64_t value = 0;
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min(value * 10 + (field[i] - '0'), limit);
    value = negative ? -value : value;
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace
{

// A list file as the text reader takes it: other programs' line ends and UTF-16 read as the
// program's own, and, like a C string, ending at the first zero byte.
std::string ReadListFile(const std::string& path, Prompter& prompter)
{
    std::string bytes = ReadWholeFileBytes(path, prompter);
    if (auto normalized = NormalizedListFileText(bytes))
        bytes = std::move(*normalized);
    bytes.resize(strnlen(bytes.data(), bytes.size()));
    return bytes;
}

// The file's lines at its line feeds, each trimmed of white space (the CR of a CR LF). A line keeps
// its double quotes: a row may end in a quoted text, which the field split then reads whole.
void SplitLines(std::vector<std::string>& lines, const std::string& text)
{
    lines.clear();
    if (text.empty())
        return;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(Trim(text.substr(start, end - start)));
        if (end == text.size())
            return;
        start = end + 1;
    }
}

} // namespace

bool TextReader::Load(const std::string& searchListPath, SearchList& searches, Prompter& prompter)
{
    StoredListLoader loader(searches);
    std::vector<std::string> lines;
    std::vector<std::string> fields;

    SplitLines(lines, ReadListFile(searchListPath, prompter));
    for (size_t line = 1; line < lines.size(); ++line) {
        if (SplitDelimited(fields, lines[line], ';') <= 5)
            continue;
        auto search = std::make_unique<CQueryItem>();
        search->ID = LenientNumber(fields[0]);
        search->Name = fields[1];
        search->URL = fields[2];
        search->MaxDepthLevel = fields[3].empty() ? 2 : LenientNumber(fields[3]);
        search->MaxPages = fields[4].empty() ? 0 : LenientNumber(fields[4]);
        search->MaxKBytes = fields[5].empty() ? 0 : LenientNumber(fields[5]);
        loader.AddSearch(std::move(search));
    }

    SplitLines(lines, ReadListFile(DirectoryOf(searchListPath) + StorageFormat::URLListName, prompter));
    for (size_t line = 1; line < lines.size(); ++line) {
        SplitDelimited(fields, lines[line], ';');
        const size_t count = fields.size();
        if (count < URLListColumns::FirstCount)
            continue;
        CQueryItem* search = loader.FindSearch(LenientNumber(fields[URLListColumns::QueryID]));
        if (!search)
            continue;
        auto item = std::make_unique<CURLItem>();
        item->Parent = loader.FindParent(*search, LenientNumber(fields[URLListColumns::ParentID]));
        // Columns a file written before them lacks keep the new record's values; fields beyond the
        // last column are ignored.
        for (size_t i = 0; i < std::min(count, URLListColumns::Count); ++i) {
            const URLListColumn& column = URLListColumns::Columns[i];
            if (column.text)
                (*item).*column.text = std::move(fields[i]);
            else if (column.setNumber)
                column.setNumber(*item, LenientNumber(fields[i]));
        }
        loader.AddItem(*search, std::move(item));
    }
    loader.LoadLinks(DirectoryOf(searchListPath), prompter);
    return true;
}
