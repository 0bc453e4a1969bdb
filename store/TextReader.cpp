#include "store/TextReader.h"

#include "platform/FileFunctions.h"
#include "records/URLText.h"
#include "store/ListFileText.h"
#include "store/StorageFormat.h"
#include "store/StoredListLoader.h"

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

} // namespace

bool TextReader::Load(const std::string& searchListPath, SearchList& searches, Prompter& prompter)
{
    StoredListLoader loader(searches);
    std::vector<std::string> lines;
    std::vector<std::string> fields;

    SplitDelimited(lines, ReadListFile(searchListPath, prompter), '\n');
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

    SplitDelimited(lines, ReadListFile(DirectoryOf(searchListPath) + StorageFormat::URLListName, prompter), '\n');
    for (size_t line = 1; line < lines.size(); ++line) {
        if (SplitDelimited(fields, lines[line], ';') <= 12)
            continue;
        CQueryItem* search = loader.FindSearch(LenientNumber(fields[1]));
        if (!search)
            continue;
        auto item = std::make_unique<CURLItem>();
        item->ID = LenientNumber(fields[0]);
        item->Parent = loader.FindParent(*search, LenientNumber(fields[2]));
        item->URL = std::move(fields[3]);
        item->Name = std::move(fields[4]);
        item->Title = std::move(fields[5]);
        item->Keywords = std::move(fields[6]);
        item->Description = std::move(fields[7]);
        item->DepthLevel = LenientNumber(fields[8]);
        item->Length = LenientNumber(fields[9]);
        item->Code = LenientNumber(fields[10]);
        ApplyStoredState(*item, LenientNumber(fields[11]));
        item->Deleted = LenientNumber(fields[12]);
        // Files written before the Status column existed load with 0.
        item->Status = fields.size() > 13 ? LenientNumber(fields[13]) : 0;
        loader.AddItem(*search, std::move(item));
    }
    return true;
}
