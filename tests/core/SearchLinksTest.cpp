// The links kept per search: the store itself, the link list on disk through both readers, and the
// edits that take records away.

#include "StoreFixtures.h"
#include "store/DocumentEdits.h"
#include "store/StorageFormat.h"
#include "store/StorageWriter.h"
#include "store/TextDriverReader.h"
#include "store/TextReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

namespace
{

// "from>to:text" for each link, in order.
std::string Described(const CQueryItem& search)
{
    // Each link ends with a space, the last one too, so an empty text still shows as "0>2: " and a
    // search without links gives an empty string.
    std::string text;
    for (const SearchLink& link : search.Links.All())
        text += std::to_string(link.From) + ">" + std::to_string(link.To) + ":" + std::string(search.Links.Text(link)) +
                " ";
    return text;
}

// The records get the IDs 0 to records - 1, which are also their positions in the list. Record 0
// has no parent and the others hang on it, so with four records 1, 2 and 3 have record 0 as
// parent.
CQueryItem& SearchWithRecords(SearchList& searches, const std::string& name, int32_t id, int records)
{
    CQueryItem& search = AddTestSearch(searches, name, "http://" + name + "/", id);
    // On the first pass the list is still empty and front() must not be called; the condition
    // passes nullptr instead.
    for (int32_t i = 0; i < records; ++i)
        AddTestItem(search, i, "http://" + name + "/" + std::to_string(i),
                    i == 0 ? nullptr : search.URLItems.front().get());
    return search;
}

using Loader = bool (*)(const std::string&, SearchList&, Prompter&);
// Both loaders have the same signature, so a test can run the same checks on each and name the
// reader in the trace when one fails.
const std::pair<const char*, Loader> Readers[] = {{"text driver", &TextDriverReader::Load},
                                                  {"text reader", &TextReader::Load}};

TEST(SearchLinksTest, APageKeepsOneLinkPerTargetWithItsFirstText)
{
    SearchList searches;
    CQueryItem& search = SearchWithRecords(searches, "a", 0, 4);
    SearchLinks& links = search.Links;
    // StartPage comes before a page's Add calls: it drops what the page held and starts its set of
    // targets afresh.
    links.StartPage(0);
    EXPECT_TRUE(links.Add(0, 1, "One"));
    // Add tells by its result whether the link was kept. The second link to 1 is refused and "One"
    // stays; a link from a page to itself is refused as well.
    EXPECT_FALSE(links.Add(0, 1, "One again"));
    EXPECT_FALSE(links.Add(0, 0, "itself"));
    EXPECT_TRUE(links.Add(0, 2, "Two"));
    // Targets are unique per page, not per search: page 1 may link to 2 although page 0 does,
    // which gives 2 its second inlink.
    links.StartPage(1);
    EXPECT_TRUE(links.Add(1, 2, "Two"));
    EXPECT_EQ(Described(search), "0>1:One 0>2:Two 1>2:Two ");
    EXPECT_EQ(links.InlinkCount(2), 2);
    EXPECT_EQ(links.InlinkCount(0), 0);

    // A page read again replaces its links.
    links.StartPage(0);
    EXPECT_TRUE(links.Add(0, 3, "Three"));
    // The old 0>1 and 0>2 are gone and the new link goes to the end, so the link of page 1 now
    // comes first.
    EXPECT_EQ(Described(search), "1>2:Two 0>3:Three ");
    // The counts follow the dropped links: 1 loses its only one, while 2 keeps the one from page
    // 1.
    EXPECT_EQ(links.InlinkCount(1), 0);
    EXPECT_EQ(links.InlinkCount(2), 1);

    // A record moved to a new ID takes its links along.
    links.Renumber(2, 7);
    // The link keeps its place and text; only its target changes, and the count moves with it from
    // 2 to 7.
    EXPECT_EQ(Described(search), "1>7:Two 0>3:Three ");
    EXPECT_EQ(links.InlinkCount(7), 1);
    EXPECT_EQ(links.InlinkCount(2), 0);

    // Texts are cut as record texts are.
    links.StartPage(3);
    links.Add(3, 1, std::string(300, 'x'));
    // New links are appended, so back() is the one just added. Its 300 characters are cut to 255.
    EXPECT_EQ(links.Text(links.All().back()), std::string(255, 'x'));
}

TEST(SearchLinksTest, LinksRoundTripThroughTheWriterAndBothReaders)
{
    SearchList searches;
    // This search has no links and an ID of 5. It stands first so that the linked search, whose ID
    // is 9, is number 1 in the file and neither its ID nor 0 would pass.
    SearchWithRecords(searches, "unlinked", 5, 2);
    CQueryItem& search = SearchWithRecords(searches, "a", 9, 3);
    // These texts hold what could break a row. In the file the semicolon stays inside the quotes,
    // the inner quotes are dropped, and the line break, two characters, becomes one space.
    search.Links.Add(0, 1, "semi;colon \"quoted\"");
    // An empty text does not make the link invalid; it is written as "" and must come back as a
    // link.
    search.Links.Add(0, 2, "");
    search.Links.Add(1, 2, "two\r\nlines");
    TempFolder folder;
    folder.Write("schema.ini", StorageFormat::SchemaText);
    ScriptedPrompter prompter;
    ASSERT_TRUE(StorageWriter::Save(searches, folder.File("SearchList.csv"), prompter));
    // Searches are numbered in list order, as in the other list files.
    EXPECT_EQ(folder.Read("LinkList.csv"), "Query_ID;From_ID;To_ID;Text\r\n"
                                           "1;0;1;\"semi;colon quoted\"\r\n"
                                           "1;0;2;\"\"\r\n"
                                           "1;1;2;\"two lines\"\r\n");
    for (const auto& [name, load] : Readers) {
        SCOPED_TRACE(name);
        SearchList loaded;
        ASSERT_TRUE(load(folder.File("SearchList.csv"), loaded, prompter));
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(Described(*loaded.front()), "");
        // What comes back is the text as written to the file, not as added above: without the
        // inner quotes and with a space for the line break.
        EXPECT_EQ(Described(*loaded.back()), "0>1:semi;colon quoted 0>2: 1>2:two lines ");
        // The file holds no counts, so the loaders must build them from the links: 0>2 and 1>2
        // give two.
        EXPECT_EQ(loaded.back()->Links.InlinkCount(2), 2);
    }
    // One prompter serves the save and both loads, so an empty list means that none of them asked
    // anything.
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST(SearchLinksTest, AFolderWithoutALinkListLoadsWithoutLinksOrQuestions)
{
    SearchList searches;
    SearchWithRecords(searches, "a", 0, 2);
    TempFolder folder;
    folder.Write("schema.ini", StorageFormat::SchemaText);
    ScriptedPrompter prompter;
    ASSERT_TRUE(StorageWriter::Save(searches, folder.File("SearchList.csv"), prompter));
    // QFile::remove fails when there is no such file, so this also shows that Save writes a link
    // list for searches without links.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder.File("LinkList.csv"))));
    for (const auto& [name, load] : Readers) {
        SCOPED_TRACE(name);
        SearchList loaded;
        ASSERT_TRUE(load(folder.File("SearchList.csv"), loaded, prompter));
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded.front()->URLItems.size(), 2u);
        EXPECT_EQ(loaded.front()->Links.Count(), 0u);
    }
    EXPECT_TRUE(prompter.Questions().empty());
}

// A link list planted or damaged keeps only the links between records of the row's own search.
TEST(SearchLinksTest, PlantedAndDamagedRowsAreDropped)
{
    // The IDs 0 and 1 equal the positions in the list, so the first field of a link row finds the
    // same search by either.
    const std::string searchList = std::string(StorageFormat::SearchListHeader) + "0;\"A\";\"http://a/\";2;0;0\r\n"
                                                                                  "1;\"B\";\"http://b/\";2;0;0\r\n";
    // Search A has records 0, 1 and 2 (2 marked deleted); B has 0 and 5.
    const std::string urlList = std::string(StorageFormat::URLListHeader) +
                                "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\"\r\n"
                                "1;0;0;\"http://a/1\";\"\";\"\";\"\";\"\";1;0;0;3;0;200;0;\"\"\r\n"
                                "2;0;0;\"http://a/2\";\"\";\"\";\"\";\"\";1;0;0;3;1;200;0;\"\"\r\n"
                                "0;1;-1;\"http://b/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\"\r\n"
                                "5;1;0;\"http://b/5\";\"\";\"\";\"\";\"\";1;0;0;3;0;200;0;\"\"\r\n";
    // Each row is tried alone in its own link list. 4294967297 is 2^32 + 1: cut to 32 bits it
    // would become 1, an existing record, and the link would wrongly be kept. The length 7 of the
    // junk row takes in the literal's closing zero byte, so the row also holds a NUL.
    struct Case {
        const char* what;
        std::string row;
        bool kept;
    } cases[] = {
        {"a good row", "0;0;1;\"good\"", true},
        {"a target only another search has", "0;0;5;\"x\"", false},
        {"a page only another search has", "0;5;1;\"x\"", false},
        {"a search that does not exist", "7;0;1;\"x\"", false},
        {"a deleted target", "0;0;2;\"x\"", false},
        {"a deleted page", "0;2;1;\"x\"", false},
        {"a number beyond 32 bits", "0;0;4294967297;\"x\"", false},
        {"a huge number", "0;0;99999999999999999999999;\"x\"", false},
        {"a negative ID", "0;-1;1;\"x\"", false},
        {"a number with trailing letters", "0;0;1x;\"x\"", false},
        {"an empty ID", "0;;1;\"x\"", false},
        {"too few fields", "0;0;1", false},
        {"a link to itself", "0;1;1;\"x\"", false},
        {"binary junk", std::string("\x01\xff;\x02;\x03", 7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("schema.ini", StorageFormat::SchemaText);
        folder.Write("SearchList.csv", searchList);
        folder.Write("URLList.csv", urlList);
        folder.Write("LinkList.csv", std::string(StorageFormat::LinkListHeader) + c.row + "\r\n");
        for (const auto& [name, load] : Readers) {
            SCOPED_TRACE(name);
            SearchList loaded;
            ScriptedPrompter prompter;
            ASSERT_TRUE(load(folder.File("SearchList.csv"), loaded, prompter));
            ASSERT_EQ(loaded.size(), 2u);
            EXPECT_EQ(Described(*loaded.front()), c.kept ? "0>1:good " : "");
            // Search B has a record 5, so this also catches the row "0;0;5" being given to the
            // wrong search.
            EXPECT_EQ(Described(*loaded.back()), "");
            EXPECT_TRUE(prompter.Questions().empty());
        }
    }
}

// IDs far from the others (a list edited by hand) beside ordinary ones, thousands of texts and
// pages read again, against a plain list of the links that follows the same rules.
TEST(SearchLinksTest, KeepsWhatAPlainListKeepsForAnyIDsAndTexts)
{
    // The model: a vector in the order the links were kept, with its text in each entry.
    struct Plain {
        int32_t from, to;
        std::string text;
    };
    std::vector<Plain> plain;
    SearchLinks links;
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Five draws in eight give 0 to 1199; the others give IDs near two billion, -2 to -4, or 1500
    // to 4499. The ranges are small enough for pages and targets to come up again, and -1 is not
    // drawn.
    const auto anyID = [&random]() -> int32_t {
        switch (random() % 8) {
        case 0:
            return 2'000'000'000 + int32_t(random() % 4);
        case 1:
            return -2 - int32_t(random() % 3);
        case 2:
            return 1500 + int32_t(random() % 3000); // beyond the first reach, later within it
        default:
            return int32_t(random() % 1200);
        }
    };
    std::set<int32_t> ids;
    for (int page = 0; page < 2500; ++page) {
        const int32_t from = anyID();
        links.StartPage(from);
        // This is StartPage in the model: the page's old links go before the new ones are added at
        // the end.
        std::erase_if(plain, [from](const Plain& link) { return link.from == from; });
        std::set<int32_t> targets;
        for (int n = int(random() % 12); n > 0; --n) {
            const int32_t to = anyID();
            const std::string text = "text " + std::to_string(random() % 3000);
            // The rule of Add in the model: insert reports false for a target the page already
            // has, so the first text wins, and a link to itself is left out.
            const bool kept = to != from && targets.insert(to).second;
            if (kept)
                plain.push_back({from, to, text});
            ASSERT_EQ(links.Add(from, to, text), kept) << from << ">" << to;
            ids.insert(to);
        }
        ids.insert(from);
    }
    // The sizes must agree before the loop below may use one index for both lists. The order is
    // compared too, not only the content.
    ASSERT_EQ(links.Count(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const SearchLink& link = links.All()[i];
        ASSERT_EQ(std::tuple(link.From, link.To, std::string(links.Text(link))),
                  std::tuple(plain[i].from, plain[i].to, plain[i].text));
    }
    // The set also holds pages nobody links to and targets whose links were dropped later; their
    // count must be 0.
    for (const int32_t id : ids)
        ASSERT_EQ(links.InlinkCount(id), std::ranges::count(plain, id, &Plain::to)) << id;
}

// Records far ahead of the others (IDs from a list edited by hand) are counted apart until the
// others' IDs reach them; their counts and the page's own targets carry over.
TEST(SearchLinksTest, ARecordFarAheadKeepsItsLinksWhenTheOthersReachIt)
{
    SearchLinks links;
    links.StartPage(0);
    EXPECT_TRUE(links.Add(0, 3000, "far"));
    // Each page links to the next, so page 2999 gives record 3000 its second inlink in passing,
    // and the IDs grow past it.
    for (int32_t page = 1; page <= 3100; ++page) {
        links.StartPage(page);
        links.Add(page, page + 1, "next");
        if (page == 3100) {
            EXPECT_TRUE(links.Add(page, 3000, "far again"));
        }
    }
    EXPECT_EQ(links.InlinkCount(3000), 3); // from 0, 2999 and 3100
    EXPECT_EQ(links.InlinkCount(3101), 1);
    // The IDs have passed 3000 by now; a repeated target must still be found for a record first
    // seen far ahead.
    links.StartPage(3101);
    EXPECT_TRUE(links.Add(3101, 3000, "once"));
    EXPECT_FALSE(links.Add(3101, 3000, "twice"));
    EXPECT_EQ(links.InlinkCount(3000), 4);
}

TEST(SearchLinksTest, EditsThatTakeRecordsAwayTakeTheirLinks)
{
    // Each edit starts from the links 0>1, 0>2, 1>3 and 3>2. Deleting the subtree of 1 takes 1 and
    // 3, which leaves 0>2; marking 2 deleted takes both links to it and leaves 0>1 and 1>3.
    struct Case {
        const char* what;
        std::function<void(CBrenvaleDoc&, CQueryItem&)> edit;
        std::string left;
    } cases[] = {
        // 3 was found on 1, so it goes with it.
        {"a subtree deleted",
         [](CBrenvaleDoc& document, CQueryItem& search) {
             DocumentEdits(document).DeleteSubtree(search, *std::next(search.URLItems.begin(), 1)->get(), nullptr);
         },
         "0>2:c "},
        {"records marked deleted",
         [](CBrenvaleDoc& document, CQueryItem& search) {
             DocumentEdits(document).MarkDeleted(search, {std::next(search.URLItems.begin(), 2)->get()});
         },
         "0>1:a 1>3:d "},
        {"the results cleared", [](CBrenvaleDoc& document, CQueryItem& search) { document.ClearSearchResults(search); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentFixture f;
        ASSERT_TRUE(f.Open());
        CQueryItem& search = AddTestSearch(f.document->GetSearchList(), "a", "http://a/");
        CURLItem& home = AddTestItem(search, 0, "http://a/");
        // The records are added in the order of their IDs, because the edits above pick them by
        // position with std::next.
        CURLItem& one = AddTestItem(search, 1, "http://a/1", &home);
        AddTestItem(search, 2, "http://a/2", &home);
        AddTestItem(search, 3, "http://a/3", &one);
        search.Links.Add(0, 1, "a");
        search.Links.Add(0, 2, "c");
        search.Links.Add(1, 3, "d");
        search.Links.Add(3, 2, "e");
        c.edit(*f.document, search);
        EXPECT_EQ(Described(search), c.left);
    }
}

} // namespace
