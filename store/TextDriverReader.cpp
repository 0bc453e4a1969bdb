#include "store/TextDriverReader.h"

#include "platform/Prompter.h"
#include "shell/FileFunctions.h"
#include "store/CTextDriverRecordset.h"
#include "store/StorageFormat.h"
#include "store/StoredListLoader.h"

namespace
{

constexpr const char* Caption = "Brenvale";

// Columns of the two statements, in their order.
enum SearchColumn { SearchID, SearchName, SearchURL, SearchDepth, SearchPages, SearchKBytes };
enum URLColumn {
    ItemID,
    QueryID,
    ParentID,
    ItemURL,
    ItemName,
    Title,
    Keywords,
    Description,
    Depth,
    Length,
    Code,
    State,
    Deleted,
    Status
};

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

DriverStatus ReadItems(const CTextDriverRecordset& set, StoredListLoader& loader)
{
    RowReader rows(set);
    for (size_t row = 0; row < set.RowCount(); ++row) {
        const auto queryID = rows.Long(row, QueryID);
        const auto id = rows.Long(row, ItemID);
        const auto parentID = rows.Long(row, ParentID);
        const auto depth = rows.Long(row, Depth);
        const auto length = rows.Long(row, Length);
        const auto code = rows.Long(row, Code);
        const auto state = rows.Long(row, State);
        const auto deleted = rows.Long(row, Deleted);
        // A file written before the Status column existed is read without it.
        const auto status = set.ColumnCount() > Status ? rows.Long(row, Status) : std::nullopt;
        if (!rows.Status().Ok())
            return rows.Status();
        // A row without a Query_ID names no search.
        CQueryItem* search = queryID ? loader.FindSearch(*queryID) : nullptr;
        if (!search)
            continue;
        // Null numbers are not assigned: the new record keeps ID -1, no parent, its defaults.
        auto item = std::make_unique<CURLItem>();
        item->ID = id.value_or(-1);
        item->Parent = loader.FindParent(*search, parentID);
        item->URL = rows.Text(row, ItemURL);
        item->Name = rows.Text(row, ItemName);
        item->Title = rows.Text(row, Title);
        item->Keywords = rows.Text(row, Keywords);
        item->Description = rows.Text(row, Description);
        item->DepthLevel = depth.value_or(item->DepthLevel);
        item->Length = length.value_or(item->Length);
        item->Code = code.value_or(item->Code);
        item->Deleted = deleted.value_or(item->Deleted);
        item->Status = status.value_or(item->Status);
        ApplyStoredState(*item, state.value_or(item->State));
        loader.AddItem(*search, std::move(item));
    }
    return {};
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

std::string TextDriverReader::URLStatement(const std::string& table, bool withStatus)
{
    return "SELECT [ID],[Query_ID],[Parent_ID],[URL],[Name],[Title],[Keywords],[Description],[DepthLevel],[Length],"
           "[Code],[State],[Deleted]" +
           std::string(withStatus ? ",[Status]" : "") + " FROM [" + table + "]";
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
    if (status.Ok()) {
        const std::string table = FileNameOf(directory + StorageFormat::URLListName);
        status = itemSet.Open(database, URLStatement(table, true));
        // A file written before the Status column existed has no such column.
        if (status.kind == DriverStatus::Error && itemSet.Open(database, URLStatement(table, false)).Ok())
            status = {};
    }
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
    searches.splice(searches.end(), loaded);
    return true;
}
