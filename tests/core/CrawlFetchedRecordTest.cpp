#include "CrawlFixture.h"

#include "platform/CommandIds.h"
#include "store/DocumentEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace
{

class CrawlFetchedRecordTest : public CrawlFixture
{
protected:
    CURLItem* WithID(int32_t id) const
    {
        for (const auto& item : document.GetActiveSearch()->URLItems) {
            if (item->ID == id)
                return item.get();
        }
        return nullptr;
    }
};

// The user changes the records while two pages are fetched for them; each answer reaches the record
// it was fetched for while that record still stands for the address fetched, and no other.
TEST_F(CrawlFetchedRecordTest, AnAnswerReachesItsOwnRecordOrNone)
{
    using Record = std::tuple<std::string, URLState, std::string>; // path, state, title
    struct Case {
        const char* what;
        // a and b: the records of "a.html" and "b.html", both loading.
        std::function<void(CQueryItem& search, CURLItem& a, CURLItem& b)> change;
        std::vector<Record> expected; // in list order, after the start record
    };
    DocumentEdits edits(document);
    const auto moveTo = [&edits](CURLItem& record, const std::string& url) {
        URLFields fields = URLFields::Of(record);
        fields.URL = url;
        edits.ApplyURLFields(record, fields);
    };
    const std::vector<Case> cases{
        {"a takes b's address: b's page is b's alone",
         [&](CQueryItem&, CURLItem& a, CURLItem& b) { moveTo(a, b.URL); },
         {{"/b.html", URLState::Loading, ""}, {"/b.html", URLState::Done, "B"}}},
        {"b takes a's address",
         [&](CQueryItem&, CURLItem& a, CURLItem& b) { moveTo(b, a.URL); },
         {{"/a.html", URLState::Done, "A"}, {"/a.html", URLState::Loading, ""}}},
        {"a takes a new address",
         [&](CQueryItem&, CURLItem& a, CURLItem&) { moveTo(a, site.Url("/c.html")); },
         {{"/c.html", URLState::Loading, ""}, {"/b.html", URLState::Done, "B"}}},
        {"b deleted, and its ID given to a record of another address",
         [&](CQueryItem& search, CURLItem&, CURLItem& b) {
             const int32_t id = b.ID;
             ASSERT_EQ(edits.DeleteSubtree(search, b, nullptr), 1u);
             AddTestItem(search, id, site.Url("/c.html"), search.URLItems.front().get());
         },
         {{"/a.html", URLState::Done, "A"}, {"/c.html", URLState::Waiting, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        site.Add("/", "<a href=\"a.html\">A</a><a href=\"b.html\">B</a>");
        site.Add("/a.html", TestSite::Page{"<title>A</title>", "text/html", 200, false, 800ms});
        site.Add("/b.html", TestSite::Page{"<title>B</title>", "text/html", 200, false, 800ms});
        CreateController(2);
        CQueryItem& search = NewSearch("/", 1);
        finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(PumpUntil(
            loop,
            [this] {
                const CURLItem* a = WithID(1);
                const CURLItem* b = WithID(2);
                return a && b && a->State == URLState::Loading && b->State == URLState::Loading;
            },
            10s));
        c.change(search, *WithID(1), *WithID(2));
        ASSERT_TRUE(WaitForFinish());

        std::vector<Record> got;
        for (const auto& item : search.URLItems) {
            if (item.get() != search.URLItems.front().get())
                got.emplace_back(Path(item->URL), item->State, item->Title);
        }
        EXPECT_EQ(got, c.expected);
        controller.reset();
    }
}

// A record found again through fewer links, from a record that stands after it, moves to the end of
// the list with the next ID while its page is still loading; the answer, fetched under its old ID,
// still reaches it. "/P" is four links away through "/B", "/C" and "/E"; "/D" answers only once
// "/P" was asked for, so that "/A", which links to "/P" at three, is recorded after "/P".
TEST_F(CrawlFetchedRecordTest, ARecordMovedWhileItLoadsGetsItsAnswer)
{
    site.Add("/", "<a href=\"B\">B</a><a href=\"D\">D</a>");
    site.Add("/B", "<a href=\"C\">C</a>");
    site.Add("/C", "<a href=\"E\">E</a>");
    site.Add("/E", "<a href=\"P\">P</a>");
    TestSite::Page d{"<a href=\"A\">A</a>"};
    d.answerAfter = "/P";
    site.Add("/D", d);
    site.Add("/A", "<a href=\"P\">P</a>");
    site.Add("/P", TestSite::Page{"<title>P</title>", "text/html", 200, false, 1500ms});
    CreateController(4);
    CQueryItem& search = NewSearch("/", 4);
    ASSERT_TRUE(Crawl());

    const CURLItem& last = *search.URLItems.back();
    EXPECT_EQ(Path(last.URL), "/P");
    EXPECT_EQ(last.ID, 7) << "moved behind \"/A\" with the next ID";
    EXPECT_EQ(last.DepthLevel, 3);
    EXPECT_EQ(last.State, URLState::Done);
    EXPECT_EQ(last.Title, "P");
}

} // namespace
