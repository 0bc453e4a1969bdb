#include "store/TextDriverReader.h"

#include "platform/FileFunctions.h"
#include "platform/Prompter.h"
#include "store/CTextDriverRecordset.h"
#include "store/StorageFormat.h"
#include "store/StoredListLoader.h"
#include "store/URLListColumns.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace
{

constexpr const char* Caption = "Brenvale";

// Columns of the search statement, in their order; the URL statement's are the URL list's columns.
enum SearchColumn { SearchID, SearchName, SearchURL, SearchDepth, SearchPages, SearchKBytes };

// Reads one recordset's rows; the first conversion error ends the reading.
class RowReader
{
public:
    explicit RowReader(const CTextDriverRecordset& set) : m_set(set) {}

    std::optional<int32_t> Long(size_t row, size_t column)
    {
        std::optional<int32_t> value;
        if (m_status.Ok())
            m_status = m_set.GetLong(row, column, value);
        return value;
    }
    std::string Text(size_t row, size_t column) const { return m_set.GetText(row, column).value_or(std::string()); }
    bool Has(size_t column) const { return column < m_set.ColumnCount(); }
    const DriverStatus& Status() const { return m_status; }

private:
    const CTextDriverRecordset& m_set;
    DriverStatus m_status;
};

bool Report(Prompter& prompter, const DriverStatus& status)
{
    if (status.kind == DriverStatus::Refused)
        prompter.Ask("Cannot open recordset", Caption, PromptButtons::Ok, PromptIcon::Error);
    else
        prompter.Ask(status.text, Caption, PromptButtons::Ok, PromptIcon::None);
    return false;
}

DriverStatus ReadSearches(const CTextDriverRecordset& set, StoredListLoader& loader)
{
    RowReader rows(set);
    for (size_t row = 0; row < set.RowCount(); ++row) {
        const auto id = rows.Long(row, SearchID);
        const auto depth = rows.Long(row, SearchDepth);
        const auto pages = rows.Long(row, SearchPages);
        const auto kbytes = rows.Long(row, SearchKBytes);
        if (!rows.Status().Ok())
            return rows.Status();
        std::string url = rows.Text(row, SearchURL);
        if (url.empty() || !id)
            continue;
        auto search = std::make_unique<CQueryItem>();
        search->ID = *id;
        search->Name = rows.Text(row, SearchName);
        search->URL = std::move(url);
        // A null number is not assigned: the new search keeps its own default.
        search->MaxDepthLevel = depth.value_or(search->MaxDepthLevel);
        search->MaxPages = pages.value_or(0);
        search->MaxKBytes = kbytes.value_or(0);
        loader.AddSearch(std::move(search));
    }
    return {};
}

// The numbers of a record row by column, each null when empty or not in the file.
using URLRowNumbers = std::array<std::optional<int32_t>, URLListColumns::Count>;

DriverStatus ReadURLNumbers(RowReader& rows, size_t row, URLRowNumbers& numbers)
{
    for (size_t i = 0; i < URLListColumns::Count; ++i)
        numbers[i] = URLListColumns::Columns[i].number && rows.Has(i) ? rows.Long(row, i) : std::nullopt;
    return rows.Status();
}

// A row's record but its parent. Null numbers are not assigned: the new record keeps ID -1 and its
// defaults, as it does for the columns a file written before them lacks.
void FillURLItem(const RowReader& rows, size_t row, const URLRowNumbers& numbers, CURLItem& item)
{
    item.ID = -1;
    for (size_t i = 0; i < URLListColumns::Count && rows.Has(i); ++i) {
        const URLListColumn& column = URLListColumns::Columns[i];
        if (column.text)
            item.*column.text = rows.Text(row, i);
        else if (column.setNumber && numbers[i])
            column.setNumber(item, *numbers[i]);
    }
}

DriverStatus ReadItems(const CTextDriverRecordset& set, StoredListLoader& loader)
{
    RowReader rows(set);
    URLRowNumbers numbers;
    for (size_t row = 0; row < set.RowCount(); ++row) {
        if (!ReadURLNumbers(rows, row, numbers).Ok())
            return rows.Status();
        // A row without a Query_ID names no search.
        const auto& queryID = numbers[URLListColumns::QueryID];
        CQueryItem* search = queryID ? loader.FindSearch(*queryID) : nullptr;
        if (!search)
            continue;
        auto item = std::make_unique<CURLItem>();
        item->Parent = loader.FindParent(*search, numbers[URLListColumns::ParentID]);
        FillURLItem(rows, row, numbers, *item);
        loader.AddItem(*search, std::move(item));
    }
    return {};
}

// Opens the URL list with all its columns or, for a file written before the later ones existed,
// with as many of them as it has (a statement naming a column the file lacks fails). The error of
// the whole statement is the one reported.
DriverStatus OpenURLSet(CTextDriverRecordset& set, const CTextDriverDatabase& database, const std::string& table,
                        bool streaming = false)
{
    const DriverStatus status = set.Open(database, TextDriverReader::URLStatement(table), streaming);
    if (status.kind != DriverStatus::Error)
        return status;
    for (size_t count = URLListColumns::Count - 1; count >= URLListColumns::FirstCount; --count) {
        if (set.Open(database, TextDriverReader::URLStatement(table, count), streaming).Ok())
            return {};
    }
    return status;
}

// The first search with each ID, as the loader finds them.
std::unordered_map<int32_t, const CQueryItem*> SearchesByID(const SearchList& searches)
{
    std::unordered_map<int32_t, const CQueryItem*> byID;
    for (const auto& search : searches)
        byID.try_emplace(search->ID, search.get());
    return byID;
}

// Runs onRow over every row of the URL list, one at a time; false when a row does not convert or
// the file cannot be read.
bool ForEachURLRow(const std::string& searchListPath,
                   const std::function<void(const RowReader&, size_t, const URLRowNumbers&)>& onRow)
{
    const std::string directory = DirectoryOf(searchListPath);
    CTextDriverDatabase database;
    CTextDriverRecordset itemSet;
    if (!database.OpenEx(TextDriverReader::ConnectString(directory)) ||
        !OpenURLSet(itemSet, database, StorageFormat::URLListName, true).Ok())
        return false;
    RowReader rows(itemSet);
    URLRowNumbers numbers;
    while (itemSet.NextRow()) {
        if (!ReadURLNumbers(rows, 0, numbers).Ok())
            return false;
        onRow(rows, 0, numbers);
    }
    return true;
}

} // namespace

std::string TextDriverReader::ConnectString(const std::string& directory)
{
    return "ODBS;DSN=;Driver={Microsoft Text Driver (*.txt; *.csv)};DEFAULTDIR=" + directory;
}

std::string TextDriverReader::SearchStatement(const std::string& table)
{
    return "SELECT [ID],[Name],[URL],[MaxDepthLevel],[MaxPages],[MaxKBytes] FROM [" + table + "]";
}

std::string TextDriverReader::URLStatement(const std::string& table, size_t columns)
{
    std::string statement = "SELECT ";
    for (size_t i = 0; i < std::min(columns, URLListColumns::Count); ++i) {
        if (i > 0)
            statement += ',';
        statement += '[';
        statement += URLListColumns::Columns[i].name;
        statement += ']';
    }
    return statement + " FROM [" + table + "]";
}

bool TextDriverReader::Load(const std::string& searchListPath, SearchList& searches, Prompter& prompter)
{
    const std::string directory = DirectoryOf(searchListPath);
    CTextDriverDatabase database;
    if (!database.OpenEx(ConnectString(directory))) {
        prompter.Ask("Cannot open database", Caption, PromptButtons::Ok, PromptIcon::None);
        return false;
    }
    CTextDriverRecordset searchSet;
    CTextDriverRecordset itemSet;
    DriverStatus status = searchSet.Open(database, SearchStatement(FileNameOf(searchListPath)));
    if (status.Ok())
        status = OpenURLSet(itemSet, database, FileNameOf(directory + StorageFormat::URLListName));
    if (!status.Ok())
        return Report(prompter, status);

    // Rows go to a list of their own until both tables are read, so a failure adds nothing.
    SearchList loaded;
    StoredListLoader loader(loaded);
    status = ReadSearches(searchSet, loader);
    searchSet.Close();
    if (status.Ok())
        status = ReadItems(itemSet, loader);
    itemSet.Close();
    database.Close();
    if (!status.Ok())
        return Report(prompter, status);
    // The link list is plain rows of numbers and a text: both readers read it the same way, also in
    // folders whose schema.ini predates it.
    loader.LoadLinks(directory, prompter);
    searches.splice(searches.end(), loaded);
    return true;
}

bool TextDriverReader::LoadSearchesOnly(const std::string& searchListPath, SearchList& searches)
{
    CTextDriverDatabase database;
    CTextDriverRecordset searchSet;
    if (!database.OpenEx(ConnectString(DirectoryOf(searchListPath))) ||
        !searchSet.Open(database, SearchStatement(FileNameOf(searchListPath))).Ok())
        return false;
    SearchList loaded;
    StoredListLoader loader(loaded);
    if (!ReadSearches(searchSet, loader).Ok())
        return false;
    // Every record row must convert, as a full load would find.
    if (!ForEachURLRow(searchListPath, [](const RowReader&, size_t, const URLRowNumbers&) {}))
        return false;
    searches.splice(searches.end(), loaded);
    return true;
}

bool TextDriverReader::ForEachRecord(const std::string& searchListPath, const SearchList& searches,
                                     const CQueryItem& search, const std::function<void(const CURLItem&)>& onRecord)
{
    const auto byID = SearchesByID(searches);
    // A parent is an earlier record of the search with the row's Parent_ID: only the IDs are kept.
    std::unordered_set<int32_t> seenIDs;
    CURLItem parent;
    CURLItem item;
    return ForEachURLRow(searchListPath, [&](const RowReader& rows, size_t row, const URLRowNumbers& numbers) {
        const auto& queryID = numbers[URLListColumns::QueryID];
        const auto& parentID = numbers[URLListColumns::ParentID];
        const auto found = queryID ? byID.find(*queryID) : byID.end();
        if (found == byID.end() || found->second != &search)
            return;
        item = CURLItem();
        FillURLItem(rows, row, numbers, item);
        const bool hasParent = parentID && *parentID != -1 && seenIDs.contains(*parentID);
        parent.ID = parentID.value_or(-1);
        item.Parent = hasParent ? &parent : nullptr;
        seenIDs.insert(item.ID);
        onRecord(item);
    });
}
