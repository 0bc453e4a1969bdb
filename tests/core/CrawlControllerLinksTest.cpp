#include "CrawlFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace std::chrono_literals;

namespace
{

class CrawlLinksTest : public CrawlFixture
{
protected:
    // "from > to : text" by path for every kept link of the active search.
    std::set<std::string> Links() const
    {
        const CQueryItem& search = *document.GetActiveSearch();
        std::map<int32_t, std::string> paths;
        for (const auto& item : search.URLItems)
            paths.emplace(item->ID, Path(item->URL));
        auto path = [&](int32_t id) {
            return paths.contains(id) ? paths.at(id) : "(no record " + std::to_string(id) + ")";
        };
        std::set<std::string> links;
        for (const SearchLink& link : search.Links.All())
            links.insert(path(link.From) + " > " + path(link.To) + " : " + std::string(search.Links.Text(link)));
        return links;
    }
};

// Every link from a fetched page to a record is kept, also when its target was already recorded
// or the page is at the depth limit; links to nothing recorded, to the page itself and repeats on
// one page are not.
TEST_F(CrawlLinksTest, PagesKeepTheirLinksToKnownAndNewRecords)
{
    site.Add("/", "<a href=\"A\">to A</a><a href=\"B\">B</a><a href=\"A\">A again</a><a href=\"#top\">top</a>"
                  "<a href=\"mailto:x@y\">mail</a>");
    site.Add("/A", "<a href=\"B\">B from A</a><a href=\"/\">home</a><a href=\"gone\">gone</a>");
    site.Add("/B", "<a href=\"C\">C</a>");
    site.Add("/C", "<a href=\"A\">A from C</a><a href=\"D\">too deep</a>");
    site.Add("/D", "<title>D</title>");
    CreateController();
    NewSearch("/", 2);
    ASSERT_TRUE(Crawl());
    const std::set<std::string> expected{
        "/ > /A : to A",     "/ > /B : B",  "/A > /B : B from A", "/A > / : home",
        "/A > /gone : gone", "/B > /C : C", "/C > /A : A from C",
    };
    EXPECT_EQ(Links(), expected);
    const CQueryItem& search = *document.GetActiveSearch();
    const CURLItem& pageA = **std::find_if(search.URLItems.begin(), search.URLItems.end(),
                                           [&](const auto& item) { return Path(item->URL) == "/A"; });
    EXPECT_EQ(search.Links.InlinkCount(pageA.ID), 2);
}

// Records that move behind a parent found later take new IDs; their links follow them, so several
// workers keep the links one worker keeps.
TEST_F(CrawlLinksTest, LinksFollowRecordsThatTakeANewID)
{
    for (const int threads : {1, 16}) {
        SCOPED_TRACE(threads);
        const std::string t = "/" + std::to_string(threads);
        TestSite::Page slowA{"<a href=\"P\">P from A</a>"};
        if (threads > 1) {
            slowA.answerAfter = t + "/P";
            slowA.slow = 300ms;
        }
        site.Add(t + "/", "<a href=\"A\">A</a><a href=\"B\">B</a>");
        site.Add(t + "/A", slowA);
        site.Add(t + "/B", "<a href=\"C\">C</a>");
        site.Add(t + "/C", "<a href=\"P\">P from C</a>");
        site.Add(t + "/P", "<a href=\"Q\">Q</a>");
        site.Add(t + "/Q", "<a href=\"./\">home</a>");
        CreateController(threads);
        NewSearch(t + "/", 3);
        ASSERT_TRUE(Crawl());
        const std::set<std::string> expected{t + "/ > " + t + "/A : A",         t + "/ > " + t + "/B : B",
                                             t + "/A > " + t + "/P : P from A", t + "/B > " + t + "/C : C",
                                             t + "/C > " + t + "/P : P from C", t + "/P > " + t + "/Q : Q",
                                             t + "/Q > " + t + "/ : home"};
        EXPECT_EQ(Links(), expected);
    }
}

} // namespace
