/*
 * Runs crawls through the controller against local HTTP servers and judges them from two sides:
 * the records left in the active search, and the servers' own logs of what was asked, in which
 * order and when. A test first sets its settings and pages, then creates the controller, makes a
 * search active and crawls. Server logs go on growing from one crawl to the next, so tests that
 * crawl repeatedly note the earlier count and look only at what was added. Where a crawl has to be
 * stopped halfway, Start, PumpUntil and the Stop command take the place of Crawl.
 */
#include "CrawlFixture.h"
#include "TestCertificate.h"

#include "engine/CMultiHttpThread.h"
#include "engine/PoliteSettings.h"
#include "platform/Settings.h"
#include "records/URLCodeMeaning.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace
{

using Requests = std::vector<LocalHttpServer::Request>;

// The requests whose Host header is host, in arrival order.
Requests To(const Requests& requests, const std::string& host)
{
    Requests picked;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(picked),
                 [&](const LocalHttpServer::Request& r) { return r.host == host; });
    return picked;
}

int CountPath(const Requests& requests, const std::string& path)
{
    return int(std::count_if(requests.begin(), requests.end(),
                             [&](const LocalHttpServer::Request& r) { return r.path == path; }));
}

// duration_cast drops the fraction, so a gap of 299.9 ms counts as 299 and fails a check for at
// least 300 ms: rounding cannot make a gap look long enough. Pass the earlier request first, or
// the result is negative.
std::chrono::milliseconds Gap(const LocalHttpServer::Request& a, const LocalHttpServer::Request& b)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(b.at - a.at);
}

// An HTTP date as servers write it.
std::string HttpDate(std::time_t time)
{
    char text[64];
    std::tm parts{};
    // The text ends in a literal GMT, so the parts must be UTC and not local time. gmtime_r fills
    // the struct given to it instead of a static one shared by the threads of the process.
    gmtime_r(&time, &parts);
    // %a and %b take their names from the current locale; HTTP wants the English ones, which the
    // default C locale gives. The result has 29 characters, well within the 64 bytes.
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

class PoliteCrawlTest : public CrawlFixture
{
protected:
    int32_t Size(const std::string& path) const { return int32_t(site.Served(path).size()); }
    // A new controller on the settings as they are now.
    void Recreate(int threads = 1)
    {
        // The old controller is destroyed before its successor is built, so the two never exist
        // side by side on the same document. Searches and records belong to the document and are
        // not touched here.
        controller.reset();
        CreateController(threads);
    }
    // A search on any address, made active.
    CQueryItem& SearchAt(const std::string& url, int32_t depth = 2)
    {
        // Two dereferences lead from AddSearch's result to the CQueryItem itself. Callers hand its
        // address to SetActiveSearch before crawling, because Record looks in the active search
        // alone.
        return **document.AddSearch({"Test " + url, url, depth, 0, 0});
    }
    const CURLItem* Record(const std::string& url) const
    {
        // Compares the whole URL text, query included, and gives null when there is no such record
        // yet. There must be an active search. The pointer refers to an item the search owns, so
        // it must not outlive that item.
        for (const auto& item : document.GetActiveSearch()->URLItems)
            if (item->URL == url)
                return item.get();
        return nullptr;
    }
};

} // namespace

TEST_F(PoliteCrawlTest, RefusedPagesBecomeRecordsAndTheirLinksAreNotFetched)
{
    files.settings.Set(Settings::RespectRobots, 1);
    // One site answers under two host names, so this file holds for both, and each name still has
    // to be asked for it separately.
    site.Add("/robots.txt", TestSite::Page{"User-agent: *\nDisallow: /private\n", "text/plain"});
    site.Add("/", "<title>Home</title><a href=\"a.html\">A</a><a href=\"private/p.html\">P</a>"
                  "<a href=\"http://{other}/private/q.html\">Q</a><a href=\"http://{other}/b.html\">B</a>");
    site.Add("/a.html", "<title>A</title>");
    site.Add("/b.html", "<title>B</title>");
    // The two private pages link to /never.html. Had either been fetched and parsed, an extra
    // record would turn up and break the comparison of the full list below.
    site.Add("/private/p.html", "<title>P</title><a href=\"/never.html\">N</a>");
    site.Add("/private/q.html", "<title>Q</title><a href=\"/never.html\">N</a>");
    CreateController(2);
    NewSearch("/");
    ASSERT_TRUE(Crawl());

    // Records stand in the order in which the home page's links were found, whichever of the two
    // workers finishes first. A refused page is Done like the others and keeps its link text, but
    // has size 0 and no title, as no body was ever received.
    const std::vector<RecordView> expected{
        {0, -1, "/", 0, URLState::Done, URLCode::Ok, Size("/"), "Home", ""},
        {1, 0, "/a.html", 1, URLState::Done, URLCode::Ok, Size("/a.html"), "A", "A"},
        {2, 0, "/private/p.html", 1, URLState::Done, URLCode::RobotsDisallowed, 0, "", "P"},
        {3, 0, "http://" + site.Other() + "/private/q.html", 1, URLState::Done, URLCode::RobotsDisallowed, 0, "", "Q"},
        {4, 0, "http://" + site.Other() + "/b.html", 1, URLState::Done, URLCode::Ok, Size("/b.html"), "B", "B"},
    };
    EXPECT_EQ(Records(), expected);

    // robots.txt once per host name, each before that host's first page; refused pages never asked.
    const Requests requests = site.server.Requests();
    for (const std::string& host : {site.Host(), site.Other()}) {
        const Requests own = To(requests, host);
        // Must be an ASSERT: front() on an empty vector is undefined, so the test has to end here
        // if a host was never asked.
        ASSERT_FALSE(own.empty()) << host;
        EXPECT_EQ(own.front().path, "/robots.txt") << host;
        EXPECT_EQ(CountPath(own, "/robots.txt"), 1) << host;
    }
    EXPECT_EQ(CountPath(requests, "/private/p.html") + CountPath(requests, "/private/q.html"), 0);
    EXPECT_EQ(URLCodeMeaning(URLCode::RobotsDisallowed), "Refused by robots.txt");

    // The count goes by host name and not by server: one server under two names gives 2. The
    // refused pages are p.html on the first name and q.html on the second.
    const RobotsCache::Counts counts = controller->Dispatcher()->RobotsCounts();
    EXPECT_EQ(counts.hostsRead, 2);
    EXPECT_EQ(counts.pagesRefused, 2);
}

TEST_F(PoliteCrawlTest, RobotsAnswersDecideForTheWholeHost)
{
    struct AnswerCase {
        int status;
        const char* body;
        URLCode code; // of the start page
        bool pageRequested;
    };
    // The status outranks the body. The 403 carries a rule that forbids everything and the page is
    // fetched all the same; the 503 carries one that allows everything and the page is still held
    // back. Only with 200 do the rules themselves decide.
    const AnswerCase cases[] = {
        {404, "", URLCode::Ok, true},                             // no robots.txt: everything allowed
        {403, "User-agent: *\nDisallow: /\n", URLCode::Ok, true}, // any 4xx: the same
        {200, "User-agent: *\nDisallow: /\n", URLCode::RobotsDisallowed, false},
        {500, "", URLCode::RobotsUnreachable, false}, // server error: nothing allowed
        {503, "User-agent: *\nAllow: /\n", URLCode::RobotsUnreachable, false},
    };
    files.settings.Set(Settings::RespectRobots, 1);
    site.Add("/", "<title>Home</title>");
    CreateController();
    for (const AnswerCase& c : cases) {
        site.Add("/robots.txt", TestSite::Page{c.body, "text/plain", c.status});
        // A search of its own each time: robots.txt is read again by every crawl.
        document.SetActiveSearch(&NewSearch("/"));
        // The log holds the requests of the earlier cases too, so the difference counts: 1 if this
        // crawl asked for the home page, 0 if robots.txt kept it away.
        const int before = CountPath(site.server.Requests(), "/");
        ASSERT_TRUE(Crawl()) << c.status;
        const CURLItem* home = Record(site.Url("/"));
        ASSERT_TRUE(home);
        EXPECT_EQ(home->Code, c.code) << c.status;
        EXPECT_EQ(CountPath(site.server.Requests(), "/") - before, c.pageRequested ? 1 : 0) << c.status;
    }

    // No answer at all: a port where nothing listens.
    int closedPort = 0;
    {
        // The server lives just long enough to be given a port. Its destructor runs at the closing
        // brace, before the crawl, so the connection finds no listener.
        LocalHttpServer gone([](httplib::Server&) {});
        closedPort = gone.Port();
    }
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    document.SetActiveSearch(&SearchAt(nowhere));
    ASSERT_TRUE(Crawl());
    ASSERT_TRUE(Record(nowhere));
    EXPECT_EQ(Record(nowhere)->Code, URLCode::RobotsUnreachable);
}

TEST_F(PoliteCrawlTest, RobotsRedirectsAreFollowedFiveTimesAndTheFileIsReadUpTo500KiB)
{
    // Written by the test and read by the handlers on the server's threads, hence atomic. 0 serves
    // the big file directly; any other value is the number of redirects before the rules are
    // reached.
    std::atomic<int> chain{0};
    std::string big = "User-agent: *\nDisallow: /early\n";
    // The run of # is a single comment line of 522,240 bytes, which carries no rule. It pushes the
    // last Disallow past 500 KiB, which is 512,000 bytes, while the first one sits within the
    // opening 31 bytes.
    big += std::string(510 * 1024, '#') + "\nDisallow: /late\n";
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/robots.txt", [&](const httplib::Request&, httplib::Response& response) {
            if (chain == 0) {
                response.set_content(big, "text/plain");
                return;
            }
            response.set_redirect("/r1", 301);
        });
        // The step from /robots.txt to /r1 is the first redirect. With chain at 5, /r1 to /r4 each
        // send the crawler one further and /r5 answers with the rules, five redirects in all; with
        // 6, /r5 redirects once more.
        routes.Get(R"(/r(\d+))", [&](const httplib::Request& request, httplib::Response& response) {
            const int step = std::stoi(request.matches[1]);
            if (step < chain)
                response.set_redirect("/r" + std::to_string(step + 1), 302);
            else
                response.set_content("User-agent: *\nDisallow: /\n", "text/plain");
        });
        // Routes are tried in the order they were added, so this catch-all must come last or it
        // would answer for robots.txt as well.
        routes.Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>Page</title><a href=\"/early.html\">E</a><a href=\"/late.html\">L</a>",
                                 "text/html");
        });
    });
    files.settings.Set(Settings::RespectRobots, 1);
    CreateController();

    struct ChainCase {
        int redirects;
        URLCode code;
    };
    // Five redirects reach the file, which forbids everything; a sixth is not followed, and a file
    // that cannot be found allows everything.
    for (const ChainCase& c : {ChainCase{5, URLCode::RobotsDisallowed}, ChainCase{6, URLCode::Ok}}) {
        chain = c.redirects;
        const std::string start = server.Url("/start.html");
        // The query gives each case a URL of its own while the path, and so the page served, stays
        // the same.
        document.SetActiveSearch(&SearchAt(start + "?" + std::to_string(c.redirects), 0));
        ASSERT_TRUE(Crawl());
        EXPECT_EQ(Record(start + "?" + std::to_string(c.redirects))->Code, c.code) << c.redirects;
    }

    // A file larger than 500 KiB: the rules before the limit count, those after it are not read.
    chain = 0;
    // Depth 1 is enough here: the verdicts wanted are those on the two pages that the start page
    // links to.
    document.SetActiveSearch(&SearchAt(server.Url("/"), 1));
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(Record(server.Url("/early.html"))->Code, URLCode::RobotsDisallowed);
    EXPECT_EQ(Record(server.Url("/late.html"))->Code, URLCode::Ok);
}

TEST_F(PoliteCrawlTest, ADelaySpacesRequestsToOneHostWhileAnotherHostIsFetched)
{
    files.settings.Set(Settings::HostDelayMs, 300);
    site.Add("/", "<title>Home</title><a href=\"/a1.html\">1</a><a href=\"/a2.html\">2</a>"
                  "<a href=\"http://{other}/b1.html\">3</a><a href=\"http://{other}/b2.html\">4</a>");
    for (const char* path : {"/a1.html", "/a2.html", "/b1.html", "/b2.html"})
        site.Add(path, "<title>x</title>");
    CreateController(2);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    for (const auto& item : document.GetActiveSearch()->URLItems)
        EXPECT_EQ(item->Code, URLCode::Ok) << item->URL;

    const Requests requests = site.server.Requests();
    const Requests a = To(requests, site.Host());
    const Requests b = To(requests, site.Other());
    // Robots rules are not switched on here, so the logs hold pages only: the home page and two
    // more on the first host, two on the other. The exact sizes also make the indexing below
    // valid.
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    for (const Requests* host : {&a, &b}) {
        // Arrival times at the server are compared, pair by pair from the second request on, so
        // the spacing is checked as the host sees it and not as the crawler planned it.
        for (size_t i = 1; i < host->size(); ++i)
            EXPECT_GE(Gap((*host)[i - 1], (*host)[i]), 300ms) << (*host)[i].host << (*host)[i].path;
    }
    // The other host did not wait behind the first one's delay.
    EXPECT_LT(b.front().at, a[1].at);
}

TEST_F(PoliteCrawlTest, ACrawlDelayOnOneHostLeavesTheOtherAtFullSpeed)
{
    // Host A asks for half a second between requests, host B asks for nothing.
    TestSite slow;
    slow.Add("/robots.txt", TestSite::Page{"User-agent: *\nCrawl-delay: 0.5\n", "text/plain"});
    std::string home = "<title>Home</title>";
    for (int i = 1; i <= 3; ++i) {
        home += "<a href=\"/a" + std::to_string(i) + ".html\">a</a>";
        slow.Add("/a" + std::to_string(i) + ".html", "<title>a</title>");
    }
    for (int i = 1; i <= 12; ++i) {
        // These pages live on a different server from the home page, so the links must be
        // absolute.
        home += "<a href=\"http://" + site.Host() + "/b" + std::to_string(i) + ".html\">b</a>";
        site.Add("/b" + std::to_string(i) + ".html", "<title>b</title>");
    }
    slow.Add("/", home);
    files.settings.Set(Settings::RespectRobots, 1);
    // Leaves room for all 16 pages: the home page, three on host A and twelve on host B.
    files.settings.Set(Settings::NumPages, 50);
    CreateController(2);
    document.SetActiveSearch(&SearchAt(slow.Url("/")));
    ASSERT_TRUE(Crawl());

    const Requests a = slow.server.Requests();
    const Requests b = site.server.Requests();
    ASSERT_EQ(a.size(), 5u); // robots.txt, the home page, three pages
    ASSERT_EQ(b.size(), 13u);
    // Starts at the pair of the home page and /a1.html. The gap between robots.txt and the home
    // page is left unchecked, since the delay is only known once robots.txt has been read.
    for (size_t i = 2; i < a.size(); ++i)
        EXPECT_GE(Gap(a[i - 1], a[i]), 500ms) << a[i].path;
    // All of host B is fetched before host A's second page may go.
    EXPECT_LT(b.back().at, a[3].at);
    // The same twelve pages of host B crawled alone, for comparison.
    std::string list = "<title>List</title>";
    for (int i = 1; i <= 12; ++i)
        list += "<a href=\"/b" + std::to_string(i) + ".html\">b</a>";
    site.Add("/list.html", list);
    document.SetActiveSearch(&SearchAt(site.Url("/list.html")));
    ASSERT_TRUE(Crawl());
    const Requests all = site.server.Requests();
    // Skips the 13 requests of the first crawl. robots.txt is among the 14 that follow because the
    // second crawl reads it anew.
    const Requests alone(all.begin() + 13, all.end());
    ASSERT_EQ(alone.size(), 14u); // robots.txt, the list, twelve pages
    const auto us = [](const LocalHttpServer::Request& from, const LocalHttpServer::Request& to) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(to.at - from.at).count());
    };
    // These times are only printed, not checked, as they depend on the machine. Host A is timed
    // from a[1], its home page, and host B from its robots.txt.
    std::printf("[ figures  ] host A, Crawl-delay 0.5 s: its 4 pages in %lld us; host B beside it: robots.txt and 12 "
                "pages in %lld us; host B alone: robots.txt, 1 + 12 pages in %lld us\n",
                us(a[1], a.back()), us(b.front(), b.back()), us(alone.front(), alone.back()));
}

TEST_F(PoliteCrawlTest, RetryAfterInSecondsOrAsADatePausesTheHostAndFetchesOnceMore)
{
    std::atomic<int> asked{0};
    // Unlike the counter, this string and the status are plain variables that the handler reads on
    // a server thread. They may be changed only between crawls, when no request is under way.
    std::string retryAfter;
    int busyStatus = 503;
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
            // The post-increment tests and counts in one atomic step: the first request of a case
            // gets the busy answer, later ones get the page.
            if (asked++ == 0) {
                response.status = busyStatus;
                response.set_header("Retry-After", retryAfter);
                response.set_content("busy", "text/plain");
                return;
            }
            response.set_content("<title>Back</title>", "text/html");
        });
    });
    files.settings.Set(Settings::HonourRetryAfter, 1);
    CreateController(2);

    struct RetryCase {
        int status;
        // A function and not a ready string, because a date must be worked out when its case
        // starts. The case before it waits a second, so a date fixed with the table would already
        // be partly used up.
        std::function<std::string()> value;
        std::chrono::milliseconds least;
    };
    // HTTP dates have whole seconds. At 10.9 s the clock reads 10, the header says 12, and the
    // true wait is just 1.1 s; that is why a date two seconds ahead is only held to 1000 ms.
    const RetryCase cases[] = {
        {503, [] { return std::string("1"); }, 1000ms},
        {429, [] { return HttpDate(std::time(nullptr) + 2); }, 1000ms},
        {503, [] { return HttpDate(std::time(nullptr) - 60); }, 0ms}, // a date gone by: at once
    };
    int number = 0;
    for (const RetryCase& c : cases) {
        asked = 0;
        busyStatus = c.status;
        retryAfter = c.value();
        const std::string url = server.Url("/") + "?" + std::to_string(number++);
        document.SetActiveSearch(&SearchAt(url));
        const size_t before = server.Requests().size();
        ASSERT_TRUE(Crawl());
        const CURLItem* record = Record(url);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Code, URLCode::Ok) << retryAfter;
        EXPECT_EQ(record->Title, "Back") << retryAfter;
        const Requests requests = server.Requests();
        ASSERT_EQ(requests.size() - before, 2u) << retryAfter;
        EXPECT_GE(Gap(requests[before], requests[before + 1]), c.least) << retryAfter;
    }
    // Three crawls on this one controller each fetched a page again, yet 1 is expected: the count
    // covers the latest crawl, not the controller's lifetime.
    EXPECT_EQ(controller->Dispatcher()->RetriesAfterWait(), 1);
}

// robots.txt is fetched over https as the pages are: verified with the same trusted certificates.
TEST_F(PoliteCrawlTest, RobotsTxtOverHttpsIsReadWithTheTrustedCertificates)
{
    // Declared before the server, which is given its address, so that it is destroyed after it.
    const TestCertificate certificate;
    const LocalHttpServer secure(
        [](httplib::Server& routes) {
            // There is no route for /p1.html, as the rules below keep the crawler from asking for
            // it.
            routes.Get("/", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("<title>Home</title><a href='p1.html'>P1</a><a href='p2.html'>P2</a>",
                                     "text/html");
            });
            routes.Get("/p2.html", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("<title>P2</title>", "text/html");
            });
            routes.Get("/robots.txt", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("User-agent: *\nDisallow: /p1.html\n", "text/plain");
            });
        },
        &certificate);
    files.settings.Set(Settings::TrustedCertificates, certificate.CertificatePath());
    files.settings.Set(Settings::RespectRobots, 1);
    files.settings.Set(Settings::AllowHTTPS, 1);
    CreateController();
    document.SetActiveSearch(&SearchAt(secure.Url("/")));
    ASSERT_TRUE(Crawl());
    const CURLItem* home = Record(secure.Url("/"));
    ASSERT_NE(home, nullptr);
    // An Ok here already shows that robots.txt was read over TLS: had that fetch failed, the host
    // would count as unreachable and the home page would not have been fetched.
    EXPECT_EQ(home->Code, URLCode::Ok);
    const CURLItem* refused = Record(secure.Url("/p1.html"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->Code, URLCode::RobotsDisallowed);
    EXPECT_EQ(Record(secure.Url("/p2.html"))->Code, URLCode::Ok);
    EXPECT_EQ(controller->Dispatcher()->RobotsCounts().hostsRead, 1);
}

// The count is of pages really fetched again: a Stop during the wait fetches nothing.
TEST_F(PoliteCrawlTest, AStopDuringARetryAfterWaitCountsNoPageFetchedAgain)
{
    std::atomic<int> asked{0};
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
            ++asked;
            response.status = 503;
            response.set_header("Retry-After", "60");
            response.set_content("busy", "text/plain");
        });
    });
    files.settings.Set(Settings::HonourRetryAfter, 1);
    CreateController();
    document.SetActiveSearch(&SearchAt(server.Url("/")));
    // Taken before Start, so that WaitForFinish can tell this crawl's finish message from earlier
    // ones, however soon it arrives.
    finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
    ASSERT_TRUE(Start());
    // Stop must fall within the wait. A waiting count of 1 means the busy answer has been received
    // and its URL set aside for the 60 seconds.
    ASSERT_TRUE(PumpUntil(
        loop, [this] { return controller->Dispatcher()->WaitingForHostCount() == 1; }, 10s));
    host.Execute(Command::Stop);
    // Five seconds is far below the 60 asked for, so a Stop that sat out the wait would fail here.
    ASSERT_TRUE(WaitForFinish(5s));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller->Dispatcher()->RetriesAfterWait(), 0);
}

TEST_F(PoliteCrawlTest, RetryAfterIsHonouredOnlyWhenAskedAndOnlyOnce)
{
    std::atomic<int> asked{0};
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
            ++asked;
            response.status = 429;
            // A zero wait keeps the test quick, and the server never gives in. With the setting
            // on, the number of requests therefore shows where retrying ends: two, not an endless
            // series.
            response.set_header("Retry-After", "0");
            response.set_content("slow down", "text/plain");
        });
    });
    for (const int honour : {0, 1}) {
        files.settings.Set(Settings::HonourRetryAfter, honour);
        // The setting has just changed, so the case needs a fresh controller.
        Recreate();
        asked = 0;
        const std::string url = server.Url("/") + "?" + std::to_string(honour);
        document.SetActiveSearch(&SearchAt(url));
        ASSERT_TRUE(Crawl());
        EXPECT_EQ(asked, honour ? 2 : 1);
        // The second answer is taken as it is, like any answer that is not a text page.
        EXPECT_EQ(Record(url)->Code, URLCode::Ok);
        EXPECT_EQ(Record(url)->State, URLState::Done);
    }
}

TEST_F(PoliteCrawlTest, TheHonestAgentAndTheProductToken)
{
    // The "Brenvale" group is chosen also while a browser's agent is sent.
    site.Add("/robots.txt",
             TestSite::Page{"User-agent: *\nDisallow: /\n\nUser-agent: Brenvale\nDisallow: /x\n", "text/plain"});
    site.Add("/", "<title>Home</title><a href=\"/x.html\">X</a>");
    site.Add("/x.html", "<title>X</title>");
    files.settings.Set(Settings::RespectRobots, 1);
    CreateController();
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    // The general group forbids everything, so an Ok here means the named group was chosen and
    // replaced it. /x.html is then refused because rules match by prefix.
    EXPECT_EQ(Record(site.Url("/"))->Code, URLCode::Ok);
    EXPECT_EQ(Record(site.Url("/x.html"))->Code, URLCode::RobotsDisallowed);
    EXPECT_TRUE(site.server.Requests().back().userAgent.starts_with("Mozilla/4.0"));

    // Identified: robots.txt and pages carry the same honest agent, line breaks taken out.
    const std::string version = BRENVALE_VERSION;
    struct AgentCase {
        std::string info;
        std::string agent;
    };
    // Empty info falls back to a fixed text. In the last case CR and LF each become a space,
    // giving the two after "me", and the inner parentheses are dropped. A line break left in would
    // end the header line, and a parenthesis would upset the brackets around the text.
    const AgentCase cases[] = {
        {"", "Brenvale/" + version + " (+the Brenvale user guide, Polite crawling)"},
        {"https://example.org/crawler", "Brenvale/" + version + " (+https://example.org/crawler)"},
        {"me\r\nX-Injected: 1 (really)", "Brenvale/" + version + " (+me  X-Injected: 1 really)"},
    };
    for (const AgentCase& c : cases) {
        EXPECT_EQ(PoliteSettings::BrenvaleUserAgent(c.info), c.agent);
        files.settings.Set(Settings::IdentifyAsBrenvale, 1);
        files.settings.Set(Settings::AgentInfo, c.info);
        Recreate();
        document.SetActiveSearch(&NewSearch("/"));
        // Counted just before the crawl, so that only requests sent with this case's agent are
        // compared; the earlier ones carry other agents.
        const size_t before = site.server.Requests().size();
        ASSERT_TRUE(Crawl());
        const Requests requests = site.server.Requests();
        ASSERT_GE(requests.size() - before, 2u);
        EXPECT_EQ(requests[before].path, "/robots.txt");
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].userAgent, c.agent) << requests[i].path;
    }
}

TEST_F(PoliteCrawlTest, EverythingOffReadsNoRobotsTxt)
{
    // The rules forbid everything and no setting is switched on, so reading them by mistake would
    // show twice: in the request count and in the code of /a.html.
    site.Add("/robots.txt", TestSite::Page{"User-agent: *\nDisallow: /\n", "text/plain"});
    site.Add("/", "<title>Home</title><a href=\"/a.html\">A</a>");
    site.Add("/a.html", "<title>A</title>");
    CreateController(2);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(CountPath(site.server.Requests(), "/robots.txt"), 0);
    EXPECT_EQ(Record(site.Url("/a.html"))->Code, URLCode::Ok);
}

TEST_F(PoliteCrawlTest, StopWhileEveryURLWaitsForItsHostEndsTheCrawl)
{
    // Longer than the two time limits below together, 10 s and 5 s, so /a.html cannot fall due
    // while the test is still running as intended.
    files.settings.Set(Settings::HostDelayMs, 20000);
    site.Add("/", "<title>Home</title><a href=\"/a.html\">A</a>");
    site.Add("/a.html", "<title>A</title>");
    CreateController();
    NewSearch("/");
    finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
    ASSERT_TRUE(Start());
    // The home page is done and /a.html waits for the delay, with no fetch running.
    ASSERT_TRUE(PumpUntil(
        loop,
        [this] {
            // The record is missing until the home page has been parsed, so null simply means keep
            // pumping.
            const CURLItem* a = Record(site.Url("/a.html"));
            return a && controller->Dispatcher()->PendingCount() == 1 && Record(site.Url("/"))->State == URLState::Done;
        },
        10s));
    // A crawl with nothing being fetched but a URL still waiting must count as running, or it
    // would end before that URL's turn.
    EXPECT_TRUE(controller->IsCrawling());
    host.Execute(Command::Stop);
    ASSERT_TRUE(WaitForFinish(5s));
    EXPECT_FALSE(controller->IsCrawling());
    EXPECT_EQ(Record(site.Url("/a.html"))->State, URLState::Waiting); // the next Start fetches it
    EXPECT_EQ(CountPath(site.server.Requests(), "/a.html"), 0);
}

TEST_F(PoliteCrawlTest, AHostReadyWhileEveryWorkerIsBusyDoesNotKeepTheDispatcherSpinning)
{
    // /a1.html waits for its host's delay while both workers take slow pages of two other hosts and
    // hold them for 1.5 s; the delay runs out meanwhile.
    files.settings.Set(Settings::HostDelayMs, 50);
    TestSite third;
    const TestSite::Page slow{"<title>Slow</title>", "text/html", 200, false, 1500ms};
    site.Add("/", "<title>Home</title><a href=\"/a1.html\">1</a><a href=\"http://{other}/slow.html\">S</a>"
                  "<a href=\"" +
                      third.Url("/slow.html") + "\">T</a>");
    site.Add("/slow.html", slow);
    third.Add("/slow.html", slow);
    site.Add("/a1.html", "<title>1</title>");
    CreateController(2);
    NewSearch("/");
    // RUSAGE_SELF adds up the CPU time of all threads in the process, the test servers included.
    // Time spent asleep or blocked is not counted, so the 1.5 s that the pages are held hardly
    // shows.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    ASSERT_TRUE(Crawl());
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // User and system time are added, because a loop that keeps waking and checking spends much of
    // its time in system calls.
    const double cpu =
        seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
    EXPECT_EQ(Record(site.Url("/a1.html"))->Code, URLCode::Ok);
    // Waiting costs nothing; looking again and again would burn about a second here.
    EXPECT_LT(cpu, 0.6);
}
