#include "CrawlFixture.h"

#include "engine/CMultiHttpThread.h"
#include "platform/CommandIds.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

class CrawlControllerTest : public CrawlFixture
{
protected:
    // Every form of link a crawl meets, on two levels and a second host name.
    void AddSmallSite()
    {
        site.Add("/", "<HTML><HEAD><TITLE>Home</TITLE>"
                      "<META NAME=\"keywords\" CONTENT=\"k1, k2\"><META NAME=\"description\" CONTENT=\"Start\">"
                      "</HEAD><BODY>"
                      "<a href=\"a.html\">A</a> <A HREF=\"/b.html\">B</A>"
                      "<a href=\"http://{host}/a.html#top\">A again</a> <a href=\"http://{host}/A.HTML\">A upper</a>"
                      "<a href=\"missing.html\">Missing</a> <a href=\"pic.gif\">Pic</a>"
                      "<a href=\"sub/c.html\">C</a> <a href=\"mailto:someone@example.com\">Mail</a>"
                      "<a href=\"https://{host}/secure.html\">Secure</a>"
                      "<a href=\"http://{other}/other.html\">Other host</a>"
                      "</BODY></HTML>");
        site.Add("/a.html", TestSite::Page{"<title>A page</title><a href=\"b.html\">B</a>"
                                           "<a href=\"sub/c.html#x\">C</a><a href=\"deep.html\">Deep</a>",
                                           "text/html", 200, true});
        site.Add("/b.html", TestSite::Page{"<title>Shouting</title><a href=\"never.html\">N</a>", "TEXT/HTML"});
        site.Add("/pic.gif", TestSite::Page{"GIF89a", "image/gif"});
        site.Add("/sub/c.html", "<title>C page</title><a href=\"../d.html\">D</a><a href='e.html'>E</a>");
        site.Add("/deep.html", "<title>Deep</title><a href=\"deeper.html\">Deeper</a>");
        site.Add("/d.html", "<title>D</title>");
        site.Add("/sub/e.html", "<title>E</title><a href=\"/\">Home</a>");
        site.Add("/other.html", "<title>Other</title><a href=\"/x.html\">X</a>");
        site.Add("/x.html", "<title>X</title>");
    }
    int32_t Size(const std::string& path) const { return int32_t(site.Served(path).size()); }
};

TEST_F(CrawlControllerTest, CrawlsASmallSiteIntoRecordsWithLevelsParentsAndCodes)
{
    AddSmallSite();
    CreateController(1); // one worker: the queue order is the record order
    CQueryItem& search = NewSearch("/");
    ASSERT_TRUE(Crawl());

    const std::string other = "http://" + site.Other();
    const std::vector<RecordView> expected{
        {0, -1, "/", 0, 3, 0, Size("/"), "Home", ""},
        {1, 0, "/a.html", 1, 3, 0, Size("/a.html"), "A page", "A"},
        {2, 0, "/b.html", 1, 3, 0, 0, "", "B"}, // TEXT/HTML is not a text page
        {3, 0, "/missing.html", 1, 3, 0, 0, "", "Missing"},
        {4, 0, "/pic.gif", 1, 3, 0, 0, "", "Pic"},
        {5, 0, "/sub/c.html", 1, 3, 0, Size("/sub/c.html"), "C page", "C"},
        {6, 0, other + "/other.html", 1, 3, 0, Size("/other.html"), "Other", "Other host"},
        {7, 1, "/deep.html", 2, 3, 0, Size("/deep.html"), "Deep", "Deep"},
        {8, 5, "/d.html", 2, 3, 0, Size("/d.html"), "D", "D"},
        {9, 5, "/sub/e.html", 2, 3, 0, Size("/sub/e.html"), "E", "E"},
        {10, 6, other + "/x.html", 2, 3, 0, Size("/x.html"), "X", "X"},
    };
    EXPECT_EQ(Records(), expected);
    const CURLItem& home = *search.URLItems.front();
    EXPECT_EQ(home.Keywords, "k1, k2");
    EXPECT_EQ(home.Description, "Start");

    // One run: the timers ran from its start to its end.
    EXPECT_EQ(host.MessageCount(WM_CRAWL_STARTED), 1);
    EXPECT_EQ(host.MessageCount(WM_CRAWL_FINISHED), 1);
    EXPECT_EQ(host.MessageCount(WM_DOWNLOAD_DONE), 11);
    for (int timer : {CrawlTimer::Elapsed, CrawlTimer::Animation, CrawlTimer::AutoSave})
        EXPECT_FALSE(host.IsTimerRunning(timer)) << timer;
    EXPECT_GT(search.StartTime, 0);
    EXPECT_GE(search.EndTime, search.StartTime);
    EXPECT_EQ(host.StateMessage(), "Ready");
    EXPECT_FALSE(controller->IsCrawling());
    EXPECT_TRUE(document.IsModified());

    // The start record was announced by hint 4, each page by hints 5 (loading, done), and the
    // links of each page that added records by one hint 4 naming the first of them.
    std::vector<std::pair<int, int32_t>> announced;
    for (const auto& [hint, item] : hints.entries)
        announced.emplace_back(hint, item->ID);
    EXPECT_EQ(announced.front(), std::make_pair(Hint::ItemsAppended, 0));
    EXPECT_EQ(hints.Count(Hint::ItemChanged), 22);
    std::vector<int32_t> appended;
    for (const auto& [hint, id] : announced) {
        if (hint == Hint::ItemsAppended)
            appended.push_back(id);
    }
    EXPECT_EQ(appended, (std::vector<int32_t>{0, 1, 7, 8, 10}));
    EXPECT_EQ(controller->PagesVisited(), 11);
    EXPECT_EQ(controller->DownloadedBytes(), search.DownloadedBytes());
}

} // namespace
