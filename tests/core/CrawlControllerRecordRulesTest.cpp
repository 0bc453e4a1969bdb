#include "StoreFixtures.h"

#include "engine/CCrawlController.h"
#include "engine/HeadlessCrawlHost.h"
#include "platform/HeadlessMessageLoop.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// The record rules without a dispatcher: nothing is fetched, so the list holds exactly what
// AddURLRecord decided.
class CrawlRecordRulesTest : public ::testing::Test
{
protected:
    CrawlRecordRulesTest()
    {
        files.document->AddSearch({"Rules", "http://start.example/", 2, 0, 0});
        search = files.document->GetActiveSearch();
        SetPagesPerDomain(10);
    }

    void SetPagesPerDomain(int32_t pages)
    {
        CrawlSettings settings = controller.AppliedSettings();
        settings.pagesPerDomain = pages;
        controller.ApplySettings(settings);
    }

    bool Add(const std::string& url, CURLItem* parent = nullptr)
    {
        return controller.AddURLRecord(url, "name", parent).has_value();
    }
    CURLItem& Last() { return *search->URLItems.back(); }
    // Adds count records under host, each a new page; returns how many were recorded.
    int AddPages(const std::string& host, int count, int from = 0)
    {
        int added = 0;
        for (int i = from; i < from + count; ++i)
            added += Add(host + "/page" + std::to_string(i) + ".html", start);
        return added;
    }

    DocumentFixture files;
    HeadlessMessageLoop loop;
    HeadlessCrawlHost host{loop, *files.document};
    CCrawlController controller{*files.document, host, files.prompter, files.settings,
                                ListFilePaths::In(files.folder.Path())};
    CQueryItem* search = nullptr;
    CURLItem* start = nullptr;
};

TEST_F(CrawlRecordRulesTest, StartRecordAndLinkRecordsGetIDsLevelsAndParents)
{
    const auto first = controller.AddURLRecord("http://start.example/#top", "", nullptr);
    ASSERT_TRUE(first);
    start = first.value()->get();
    EXPECT_EQ(start->ID, 0);
    EXPECT_EQ(start->URL, "http://start.example/");
    EXPECT_EQ(start->DepthLevel, 0);
    EXPECT_EQ(start->State, URLState::Waiting);
    EXPECT_EQ(start->Parent, nullptr);
    EXPECT_TRUE(files.document->IsModified());

    ASSERT_TRUE(Add("http://start.example/a", start));
    EXPECT_EQ(Last().ID, 1);
    EXPECT_EQ(Last().DepthLevel, 1);
    EXPECT_EQ(Last().Parent, start);
    EXPECT_EQ(Last().Name, "name");
    CURLItem& levelOne = Last();
    ASSERT_TRUE(Add("http://start.example/b", &levelOne));
    EXPECT_EQ(Last().DepthLevel, 2);
    EXPECT_FALSE(Add("http://start.example/c", &Last())) << "a level-2 page's links are too deep";

    // IDs follow the last record, also after one was removed.
    search->URLItems.pop_back();
    ASSERT_TRUE(Add("http://start.example/d", start));
    EXPECT_EQ(Last().ID, 2);
}

std::string Repeated(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST_F(CrawlRecordRulesTest, DuplicatesLengthAndFragments)
{
    start = controller.AddURLRecord("http://start.example/", "", nullptr).value()->get();
    const std::string base = "http://start.example/";
    struct Case {
        std::string url;
        bool recorded;
        std::string stored;
    } cases[] = {
        {base + "Page.html", true, base + "Page.html"},
        {base + "page.HTML", false, ""},             // letter case is ignored
        {base + "Page.html#top", false, ""},         // the fragment goes first
        {base + "q?x=1#frag", true, base + "q?x=1"}, // the fragment goes with a query too
        {base + "Q?X=1#FRAG", false, ""},
        {base + "q?x=1#other", false, ""},
        {base + "r#a?b", true, base + "r"}, // cut at the first hash
        {base + std::string(255 - base.size(), 'x'), true, base + std::string(255 - base.size(), 'x')},
        {base + std::string(256 - base.size(), 'y'), false, ""},
        {base + std::string(256 - base.size(), 'z') + "#f", false, ""},
        {base + std::string(255 - base.size(), 'w') + "#fragment", true, base + std::string(255 - base.size(), 'w')},
        // The limit counts characters: 234 two-byte letters make 255 characters, one more 256.
        {base + Repeated("\xD0\x96", 255 - base.size()), true, base + Repeated("\xD0\x96", 255 - base.size())},
        {base + Repeated("\xD0\xAF", 256 - base.size()), false, ""},
    };
    for (const Case& c : cases) {
        const size_t before = search->URLItems.size();
        EXPECT_EQ(Add(c.url, start), c.recorded) << c.url;
        if (c.recorded && search->URLItems.size() > before) {
            EXPECT_EQ(Last().URL, c.stored);
        }
    }
}

TEST_F(CrawlRecordRulesTest, PerHostLimit)
{
    start = controller.AddURLRecord("http://abc.example/", "", nullptr).value()->get();
    EXPECT_EQ(AddPages("http://abc.example", 25), 25) << "the first record's host has no limit";
    EXPECT_EQ(AddPages("http://other.example", 11), 10);
    EXPECT_EQ(AddPages("http://OTHER.example", 3, 20), 3) << "host prefixes are compared as written";
    // "http://abc.exam" is a host of its own, not a prefix of the start host.
    EXPECT_EQ(AddPages("http://abc.exam", 12), 10);
    EXPECT_EQ(AddPages("http://other.example:8080", 4), 4);

    // Records in URLState::None, as read from a file, do not count.
    for (int i = 0; i < 12; ++i)
        AddTestItem(*search, *search->NextURLID(), "http://third.example/old" + std::to_string(i), start).State =
            URLState::None;
    EXPECT_EQ(AddPages("http://third.example", 12), 10);

    // A limit of 0 or less still lets one record of each host in.
    SetPagesPerDomain(0);
    EXPECT_EQ(AddPages("http://fourth.example", 3), 1);
    SetPagesPerDomain(-5);
    EXPECT_EQ(AddPages("http://fifth.example", 3), 1);
}

TEST_F(CrawlRecordRulesTest, RecordsRemovedBehindTheControllersBackAreForgotten)
{
    start = controller.AddURLRecord("http://start.example/", "", nullptr).value()->get();
    ASSERT_TRUE(Add("http://start.example/a", start));
    files.document->ClearSearchResults(*search); // Hint::ResultsCleared
    EXPECT_TRUE(search->URLItems.empty());
    start = controller.AddURLRecord("http://start.example/", "", nullptr).value()->get();
    EXPECT_EQ(start->ID, 0);
    EXPECT_TRUE(Add("http://start.example/a", start));

    // Removed without a hint: the shorter list is seen before the index is read.
    search->URLItems.pop_back();
    EXPECT_TRUE(Add("http://start.example/a", start));
    // A URL edited in place (the properties dialog sends no hint) is not found under its old text.
    Last().URL = "http://start.example/edited";
    EXPECT_TRUE(Add("http://start.example/a", start));
}

// A known record found again through fewer links takes that path; the list keeps every parent
// before its records, as the loaders need.
TEST_F(CrawlRecordRulesTest, AShorterPathGivesTheSmallerLevelAndTheBetterParent)
{
    search->MaxDepthLevel = 4;
    const std::string base = "http://start.example/";
    start = controller.AddURLRecord(base, "", nullptr).value()->get();
    ASSERT_TRUE(Add(base + "a", start));
    CURLItem& a = Last();
    ASSERT_TRUE(Add(base + "b", &a));
    CURLItem& b = Last();
    ASSERT_TRUE(Add(base + "far", &b)); // level 3
    CURLItem& far = Last();
    ASSERT_TRUE(Add(base + "kept", &b)); // level 3, with a child
    CURLItem& kept = Last();
    ASSERT_TRUE(Add(base + "child", &kept));
    ASSERT_TRUE(Add(base + "near", start)); // level 1, after the records it reaches
    CURLItem& near = Last();

    // A longer or equal path changes nothing.
    EXPECT_FALSE(Add(base + "b", &near));
    EXPECT_EQ(b.Parent, &a);
    // A waiting record whose new parent stands before it keeps its place.
    EXPECT_FALSE(Add(base + "b", start));
    EXPECT_EQ(b.Parent, start);
    EXPECT_EQ(b.DepthLevel, 1);
    EXPECT_EQ(b.ID, 2);
    // A new parent behind the record: the record moves to the end with the next ID.
    EXPECT_FALSE(Add(base + "far", &near));
    EXPECT_EQ(&Last(), &far);
    EXPECT_EQ(far.ID, near.ID + 1);
    EXPECT_EQ(far.Parent, &near);
    EXPECT_EQ(far.DepthLevel, 2);
    // One with children cannot move before them: it keeps its path.
    EXPECT_FALSE(Add(base + "kept", &near));
    EXPECT_EQ(kept.Parent, &b);
    EXPECT_EQ(kept.DepthLevel, 3);

    // A fetched page with a body is queued again to judge its links at the new level; one without
    // a body only takes the path.
    far.State = URLState::Done;
    far.Length = 100;
    EXPECT_FALSE(Add(base + "far", start));
    EXPECT_EQ(far.DepthLevel, 1);
    EXPECT_EQ(far.State, URLState::Waiting);
    kept.State = URLState::Done; // an error or no text: no links
    EXPECT_FALSE(Add(base + "kept", &a));
    EXPECT_EQ(kept.Parent, &a);
    EXPECT_EQ(kept.DepthLevel, 2);
    EXPECT_EQ(kept.State, URLState::Done);

    // Every parent stands before its record.
    std::set<const CURLItem*> before;
    for (const auto& item : search->URLItems) {
        EXPECT_TRUE(!item->Parent || before.contains(item->Parent)) << item->URL;
        before.insert(item.get());
    }
}

TEST_F(CrawlRecordRulesTest, NoActiveSearchCreatesNothing)
{
    files.document->SetActiveSearch(nullptr);
    EXPECT_FALSE(controller.AddURLRecord("http://start.example/", "", nullptr));
    EXPECT_FALSE(controller.IsCrawling());
    EXPECT_FALSE(controller.IsPaused());
    EXPECT_FALSE(controller.IsStopping());
}

} // namespace
