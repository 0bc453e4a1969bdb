// libFuzzer target for the two list files as the text driver reads them, with the link list and
// schema.ini beside them. The input is the search list, 0x01, the URL list, 0x01, the link list,
// and optionally 0x01 and a schema.ini to use instead of the program's own. Both readers load the
// folder; the text driver's loading is checked against its streaming readers.

#include "fuzz/FuzzSupport.h"
#include "platform/ScriptedPrompter.h"
#include "store/StorageFormat.h"
#include "store/TextDriverReader.h"
#include "store/TextReader.h"

#include <set>
#include <string>
#include <vector>

namespace
{

// Every record's parent is an earlier record of its own search; every link joins two of its
// records that are not deleted, never a record to itself.
void CheckStructure(const SearchList& searches)
{
    for (const auto& search : searches) {
        std::set<const CURLItem*> earlier;
        std::set<int32_t> live;
        for (const auto& item : search->URLItems) {
            fuzz::Check(!item->Parent || earlier.contains(item->Parent), "a parent is an earlier record of the search");
            fuzz::Check(item->ResponseMs >= 0, "a response time is never negative");
            earlier.insert(item.get());
            if (item->Deleted == 0)
                live.insert(item->ID);
        }
        for (const SearchLink& link : search->Links.All()) {
            fuzz::Check(live.contains(link.From) && live.contains(link.To), "a link joins two live records");
            fuzz::Check(link.From != link.To, "no link leads to its own page");
        }
    }
}

// What a record of the full load and of the streaming reader have to share.
struct RecordKey {
    int32_t id;
    int32_t parentID;
    std::string url;
    int32_t state;

    auto operator<=>(const RecordKey&) const = default;
};

std::vector<RecordKey> KeysOf(const CQueryItem& search)
{
    std::vector<RecordKey> keys;
    for (const auto& item : search.URLItems)
        keys.push_back({item->ID, item->ParentID(), item->URL, int32_t(item->State)});
    return keys;
}

void CheckStreaming(const std::string& searchListPath, const SearchList& loaded)
{
    SearchList searches;
    fuzz::Check(TextDriverReader::LoadSearchesOnly(searchListPath, searches), "the streaming reader reads it too");
    fuzz::Check(searches.size() == loaded.size(), "the streaming reader finds the same searches");
    auto full = loaded.begin();
    for (const auto& search : searches) {
        fuzz::Check(search->ID == (*full)->ID && search->URL == (*full)->URL, "the same searches in order");
        std::vector<RecordKey> streamed;
        const bool read = TextDriverReader::ForEachRecord(searchListPath, searches, *search, [&](const CURLItem& item) {
            streamed.push_back({item.ID, item.ParentID(), item.URL, int32_t(item.State)});
        });
        fuzz::Check(read, "the streaming reader reads every record");
        fuzz::Check(streamed == KeysOf(**full), "the streaming reader gives the records the load attaches");
        ++full;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzz::SplitParts(data, size, 3);
    const std::string& folder = fuzz::ScratchFolder();
    fuzz::WriteFile(folder + StorageFormat::SearchListName, parts[0]);
    fuzz::WriteFile(folder + StorageFormat::URLListName, parts[1]);
    fuzz::WriteFile(folder + StorageFormat::LinkListName, parts[2]);
    fuzz::WriteFile(folder + StorageFormat::SchemaName, parts.size() > 3 ? parts[3] : StorageFormat::SchemaText);
    const std::string searchListPath = folder + StorageFormat::SearchListName;

    SearchList searches;
    ScriptedPrompter prompter(PromptAnswer::Ok);
    const bool loaded = TextDriverReader::Load(searchListPath, searches, prompter);
    if (loaded) {
        CheckStructure(searches);
        CheckStreaming(searchListPath, searches);
    } else {
        fuzz::Check(searches.empty(), "a failed load adds nothing");
        fuzz::Check(prompter.Questions().size() == 1, "a failed load is reported once");
        SearchList streamed;
        fuzz::Check(!TextDriverReader::LoadSearchesOnly(searchListPath, streamed) && streamed.empty(),
                    "the streaming reader fails where the load fails");
    }

    SearchList read;
    ScriptedPrompter textPrompter(PromptAnswer::Ok);
    if (TextReader::Load(searchListPath, read, textPrompter))
        CheckStructure(read);
    return 0;
}
