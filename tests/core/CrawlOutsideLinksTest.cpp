/*
 * Checks how a crawl treats addresses on other sites and the images, scripts and style sheets of
 * its pages. The first two tests call the deciding functions directly: IsOtherSite for the host
 * comparison and CDownloadFilter for the exclude list. The rest crawl a small site on a local
 * server that answers under two host names. Run stores the settings, creates the controller and
 * crawls; afterwards the tests compare the requests the server saw with the records left in the
 * document.
 */
#include "CrawlFixture.h"

#include "engine/CDownloadFilter.h"
#include "engine/CommandStates.h"
#include "platform/Settings.h"
#include "records/CrawlOutcome.h"
#include "records/OutsideLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace
{

TEST(OutsideLinksTest, AnotherSiteIsAnotherHostAsideFromWwwAndLetterCase)
{
    struct Case {
        const char* url;
        const char* start;
        bool other;
    } cases[] = {
        {"http://example.org/a", "http://example.org/", false},
        {"http://www.example.org/a", "http://example.org/", false},
        {"http://example.org/a", "http://www.example.org/start", false},
        {"http://WWW.Example.ORG/a", "http://example.org/", false},
        {"http://example.org:8080/a", "http://example.org/", false}, // a port is no other site
        {"https://example.org/a", "http://example.org/", false},     // nor is https
        {"http://user:pw@example.org/a", "http://example.org/", false},
        {"http://example.org?q=1", "http://example.org/", false},
        {"http://example.org#top", "http://example.org/", false},
        {"http://sub.example.org/a", "http://example.org/", true},
        {"http://www2.example.org/", "http://example.org/", true},
        {"http://example.org.evil.test/", "http://example.org/", true},
        {"http://wwwexample.org/", "http://example.org/", true},
        {"http://www.www.example.org/", "http://example.org/", true}, // one "www." only
        {"http://other.test/", "http://example.org/", true},
        {"http://localhost:5/a", "http://127.0.0.1:5/", true},
        {"http://[::1]:8080/a", "http://[::1]/", false},
        {"http://[::1]/a", "http://127.0.0.1/", true},
        {"mailto:someone@example.org", "http://example.org/", false}, // no host: no site
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOtherSite(c.url, c.start), c.other) << c.url << " from " << c.start;
}

TEST(OutsideLinksTest, ResourcesPassExcludeEntriesThatNameAnExtension)
{
    CDownloadFilter filter;
    // The third argument is the exclude list, one entry to a line. Two entries name an extension
    // and one is a plain piece of text, and AcceptResource passes over only the first kind.
    filter.Configure("", "", ".jpg\n.gif\ndoubleclick\n");
    struct Case {
        const char* url;
        // What AcceptLink must answer for the address taken as a link to a page.
        bool page;
        // What AcceptResource must answer for the same address. "anim.GIF" is refused as a page by
        // ".gif" whatever its letter case, but accepted as a resource; "doubleclick" refuses the
        // script both ways.
        bool resource;
    } cases[] = {
        {"http://example.org/logo.jpg", false, true},         {"http://example.org/anim.GIF", false, true},
        {"http://ad.doubleclick.net/pixel.js", false, false}, {"http://example.org/page.html", true, true},
        {"http://example.org/a,b.png", false, false}, // the form rules still hold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter.AcceptLink(c.url), c.page) << c.url;
        EXPECT_EQ(filter.AcceptResource(c.url), c.resource) << c.url;
    }
}

// The site's pages link to pages of a second host name of the same server, which link on.
class CrawlOutsideLinksTest : public CrawlFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below use the site and the files it provides.
        CrawlFixture::SetUp();
        // "{other}" in a page stands for the second host name. This page holds both kinds of
        // outside address, links and an image, beside resources of the site's own.
        site.Add("/index.html", "<title>Home</title><a href=\"/a.html\">a</a>"
                                "<a href=\"http://{other}/out1.html\">out 1</a>"
                                "<a href=\"http://{other}/out2.html\">out 2</a>"
                                "<img src=\"/logo.jpg\"><img src=\"http://{other}/pic.gif\">"
                                "<script src=\"/app.js\"></script><link rel=\"stylesheet\" href=\"/style.css\">");
        // Links to out1 a second time, so a test can tell whether an address found twice is
        // requested twice. "/b.html" can be reached only through this page.
        site.Add("/a.html", "<title>A</title><a href=\"/b.html\">b</a><a href=\"http://{other}/out1.html\">out 1</a>");
        site.Add("/b.html", "<title>B</title>");
        // The link is relative and so belongs to the other host. A request for "/deeper.html"
        // happens only if this outside page was parsed and its links were followed.
        site.Add("/out1.html", "<title>Out</title><a href=\"/deeper.html\">deeper</a>");
        site.Add("/out2.html", TestSite::Page{"gone", "text/html", 404});
        site.Add("/deeper.html", "<title>Deeper</title>");
        site.Add("/logo.jpg", TestSite::Page{"JPEG", "image/jpeg"});
        site.Add("/pic.gif", TestSite::Page{"GIF", "image/gif"});
        site.Add("/app.js", TestSite::Page{"var a;", "text/javascript"});
        site.Add("/style.css", TestSite::Page{"a{}", "text/css"});
        // Excludes both images as pages, so a request for them shows that they were let through as
        // resources.
        files.folder.Write("ExclURLList.txt", ".jpg\n.gif\n");
    }

    // The settings are stored before the controller is created, so that the crawl runs under them.
    // A failed ASSERT_TRUE in here leaves only this function; the calling test is marked as failed
    // but goes on to its own checks.
    void Run(OutsideLinks rule, bool resources, int threads = 4)
    {
        files.settings.Set(Settings::OutsideLinksChoice, int(rule));
        files.settings.Set(Settings::CheckResources, resources ? 1 : 0);
        CreateController(threads);
        NewSearch("/index.html", 3);
        ASSERT_TRUE(Crawl());
    }

    // (host name, path, method) of every request, counted.
    std::map<std::tuple<std::string, std::string, std::string>, int> Requests() const
    {
        std::map<std::tuple<std::string, std::string, std::string>, int> counts;
        for (const LocalHttpServer::Request& request : site.server.Requests()) {
            // The port is part of neither key, so the expected tables can be written as constants
            // although the server's address is known only at run time.
            const std::string host = request.host == site.Other() ? "other" : "site";
            ++counts[{host, request.path, request.method}];
        }
        return counts;
    }

    // URL: checked, for every record.
    std::map<std::string, bool> Checked() const
    {
        std::map<std::string, bool> checked;
        for (const auto& item : document.GetActiveSearch()->URLItems)
            checked[Path(item->URL)] = item->Checked;
        return checked;
    }

    std::string OtherURL(const std::string& path) const { return "http://" + site.Other() + path; }
};

using Requested = std::map<std::tuple<std::string, std::string, std::string>, int>;

TEST_F(CrawlOutsideLinksTest, FollowCrawlsOtherSitesAsBefore)
{
    // Resources are off, so neither the images nor the script nor the style sheet may appear among
    // the requests.
    Run(OutsideLinks::Follow, false);
    const Requested expected = {
        {{"site", "/index.html", "GET"}, 1}, {{"site", "/a.html", "GET"}, 1},     {{"site", "/b.html", "GET"}, 1},
        {{"other", "/out1.html", "GET"}, 1}, {{"other", "/out2.html", "GET"}, 1}, {{"other", "/deeper.html", "GET"}, 1},
    };
    // Comparing whole maps catches an extra request and a repeated one as well as a missing one.
    EXPECT_EQ(Requests(), expected);
    for (const auto& [url, checked] : Checked())
        EXPECT_FALSE(checked) << url;
}

TEST_F(CrawlOutsideLinksTest, CheckRequestsEachOutsideAddressOnceAndFollowsNoneOfItsLinks)
{
    // Same pages and same resource setting as the test above; the outside addresses are now asked
    // for with HEAD, and "/deeper.html" is gone from the table.
    Run(OutsideLinks::Check, false);
    const Requested expected = {
        {{"site", "/index.html", "GET"}, 1},  {{"site", "/a.html", "GET"}, 1},      {{"site", "/b.html", "GET"}, 1},
        {{"other", "/out1.html", "HEAD"}, 1}, {{"other", "/out2.html", "HEAD"}, 1},
    };
    EXPECT_EQ(Requests(), expected);
    const std::map<std::string, bool> checked = {
        {"/index.html", false},         {"/a.html", false}, {"/b.html", false}, {OtherURL("/out1.html"), true},
        {OtherURL("/out2.html"), true},
    };
    EXPECT_EQ(Checked(), checked);
    for (const auto& item : document.GetActiveSearch()->URLItems) {
        // Holds for the 404 as well: Done says that an answer came, and Status says which.
        EXPECT_EQ(item->State, URLState::Done) << item->URL;
        // "/out1.html" has the title "Out", which would show up here if its page had been read.
        if (item->Checked) {
            EXPECT_EQ(item->Title, "") << "a checked page is never parsed";
        }
        if (item->URL == OtherURL("/out2.html")) {
            EXPECT_EQ(item->Status, 404);
        }
    }

    // Counted apart from the pages: the summary, the status bar and the crawl's progress.
    const CrawlOutcome outcome = CrawlOutcome::Of(*document.GetActiveSearch());
    // The two outside addresses are counted differently here and below. The summary puts the 404
    // among the broken links and leaves 1 checked; the totals and the progress count both as
    // checked, whatever they answered.
    EXPECT_EQ(outcome.Text(), "Done: 3 pages, 1 checked, 1 broken link, 0 without an answer");
    const CCrawlController::SearchTotals totals = controller->Totals();
    EXPECT_EQ(CommandStates::PagesVisitedText(totals.visited, totals.records, totals.checked),
              "Pages visited: 3 of 5, checked: 2");
    EXPECT_EQ(controller->Progress().done, 3);
    EXPECT_EQ(controller->Progress().checked, 2);
}

TEST_F(CrawlOutsideLinksTest, SkipRecordsNoOtherSite)
{
    // Resources are on, so the image on the other host has to be left out along with the two
    // links.
    Run(OutsideLinks::Skip, true);
    for (const auto& [request, count] : Requests())
        EXPECT_EQ(std::get<0>(request), "site") << std::get<1>(request);
    for (const auto& item : document.GetActiveSearch()->URLItems)
        EXPECT_FALSE(IsOtherSite(item->URL, site.Url("/"))) << item->URL;
    // The loops above would also pass if nothing had been crawled. This page is two links from the
    // start, so its request shows that the site's own pages were followed.
    EXPECT_TRUE(site.WasRequested("/b.html"));
}

TEST_F(CrawlOutsideLinksTest, ImagesScriptsAndStyleSheetsAreCheckedWhenAskedFor)
{
    Run(OutsideLinks::Check, true);
    // Resources get HEAD on either host, and the two images are here in spite of the exclude list.
    // Pages of the site are still fetched with GET.
    const Requested expected = {
        {{"site", "/index.html", "GET"}, 1},  {{"site", "/a.html", "GET"}, 1},      {{"site", "/b.html", "GET"}, 1},
        {{"other", "/out1.html", "HEAD"}, 1}, {{"other", "/out2.html", "HEAD"}, 1}, {{"site", "/logo.jpg", "HEAD"}, 1},
        {{"other", "/pic.gif", "HEAD"}, 1},   {{"site", "/app.js", "HEAD"}, 1},     {{"site", "/style.css", "HEAD"}, 1},
    };
    EXPECT_EQ(Requests(), expected);
    const std::map<std::string, bool> checked = Checked();
    for (const char* path : {"/logo.jpg", "/app.js", "/style.css"})
        EXPECT_TRUE(checked.at(path)) << path;
    EXPECT_TRUE(checked.at(OtherURL("/pic.gif")));
}

TEST_F(CrawlOutsideLinksTest, ACheckedAddressFoundAsALinkIsFetchedAsAPage)
{
    // The style sheet's address is also a page the site links to, found after the check: one
    // downloader fetches in the order of the queue.
    site.Add("/b.html", "<title>B</title><a href=\"/style.css\">style</a>");
    // The home page queues the style sheet before "/b.html" is known, as that one is found only on
    // "/a.html". With a single downloader the HEAD is therefore done before the link turns up;
    // with more, the order could change and the HEAD might not be seen.
    Run(OutsideLinks::Follow, true, 1);
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces. A request that was not made reads as 0 through operator[].
    EXPECT_EQ((Requests()[{"site", "/style.css", "HEAD"}]), 1);
    EXPECT_EQ((Requests()[{"site", "/style.css", "GET"}]), 1);
    // The record must have turned from a checked address into a page, so the later find as a link
    // wins over the earlier one as a resource.
    EXPECT_FALSE(Checked().at("/style.css"));
}

} // namespace
