// libFuzzer target for the link list reader. The input is the link list file; its rows are also
// added to a search of ten records, 0 to 9, the way a load adds them.

#include "fuzz/FuzzSupport.h"
#include "platform/ScriptedPrompter.h"
#include "store/LinkListReader.h"
#include "store/StorageFormat.h"
#include "store/StoredListLoader.h"

#include <algorithm>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string& folder = fuzz::ScratchFolder();
    fuzz::WriteFile(folder + StorageFormat::LinkListName, file);

    SearchList searches;
    StoredListLoader loader(searches);
    auto search = std::make_unique<CQueryItem>();
    CQueryItem& own = *search;
    loader.AddSearch(std::move(search));
    for (int32_t id = 0; id < 10; ++id) {
        auto item = std::make_unique<CURLItem>();
        item->ID = id;
        item->Deleted = id == 9 ? 1 : 0;
        loader.AddItem(own, std::move(item));
    }

    ScriptedPrompter prompter(PromptAnswer::Ok);
    size_t rows = 0;
    LinkListReader::Read(folder, prompter, [&](int32_t queryID, int32_t from, int32_t to, std::string_view text) {
        fuzz::Check(text.find('\n') == std::string_view::npos, "a row's text stays on its line");
        ++rows;
        loader.AddLink(queryID, from, to, text);
    });
    // The first line names the columns; a file from another program may end its lines with CR alone.
    const size_t lines =
        size_t(std::count(file.begin(), file.end(), '\n') + std::count(file.begin(), file.end(), '\r'));
    fuzz::Check(rows <= lines, "a row for each line at most, the header line not among them");
    fuzz::Check(prompter.Questions().empty(), "a readable file is read without a question");

    for (const SearchLink& link : own.Links.All()) {
        fuzz::Check(link.From >= 0 && link.From < 9 && link.To >= 0 && link.To < 9,
                    "a link joins two of the search's live records");
        fuzz::Check(link.From != link.To, "no link leads to its own page");
    }
    return 0;
}
