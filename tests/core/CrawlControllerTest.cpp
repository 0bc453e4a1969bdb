#include "CrawlFixture.h"
#include "SamplePages.h"
#include "SecureTestSite.h"

#include "engine/CMultiHttpThread.h"
#include "engine/DownloadFilterLists.h"
#include "platform/CommandIds.h"
#include "platform/ConnectedState.h"
#include "platform/Settings.h"
#include "records/RecordStatusText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <thread>
#include <tuple>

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

    // "/" (1.5 KB) links to the given pages (0.7 KB each) in order; each page links nowhere.
    void AddListPage(const std::vector<std::string>& paths, const std::string& host = "{host}")
    {
        std::string body = "<title>List</title>" + std::string(1500, ' ');
        for (const std::string& path : paths) {
            body += "<a href=\"http://" + host + path + "\">" + path + "</a>";
            if (!site.Served(path).size())
                site.Add(path, "<title>" + path + "</title>" + std::string(700, '.'));
        }
        site.Add("/", body);
    }
    static std::vector<std::string> Pages(int count, const std::string& stem = "/p")
    {
        std::vector<std::string> paths;
        for (int i = 1; i <= count; ++i)
            paths.push_back(stem + std::to_string(i) + ".html");
        return paths;
    }
    std::vector<std::string> RequestedSince(size_t from) const
    {
        std::vector<std::string> paths;
        const auto requests = site.server.Requests();
        for (size_t i = from; i < requests.size(); ++i)
            paths.push_back(requests[i].path);
        return paths;
    }
    int CountState(URLState state) const
    {
        int count = 0;
        for (const auto& item : document.GetActiveSearch()->URLItems)
            count += item->State == state;
        return count;
    }
};

// A prompter that asks as a message box does: it runs the message loop while the question is open
// (a user takes a moment to answer), so the crawl's reports are handled inside it. It notes
// whether the crawl stayed paused the whole time and how many questions were open at once.
class PumpingPrompter : public ScriptedPrompter
{
public:
    PumpingPrompter(HeadlessMessageLoop& loop, PromptAnswer fallback,
                    std::chrono::milliseconds answerAfter = std::chrono::milliseconds(300))
        : ScriptedPrompter(fallback), m_loop(loop), m_answerAfter(answerAfter)
    {
    }
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override
    {
        mostOpen = std::max(mostOpen, ++m_open);
        bool paused = controller && controller->IsPaused();
        const auto answered = std::chrono::steady_clock::now() + m_answerAfter;
        while (std::chrono::steady_clock::now() < answered) {
            m_loop.Pump(10ms);
            paused = paused && controller->IsPaused();
        }
        pausedWhileAsked.push_back(paused);
        --m_open;
        return ScriptedPrompter::Ask(text, caption, buttons, icon);
    }
    CCrawlController* controller = nullptr;
    std::vector<bool> pausedWhileAsked;
    int mostOpen = 0;

private:
    HeadlessMessageLoop& m_loop;
    std::chrono::milliseconds m_answerAfter;
    int m_open = 0;
};

TEST_F(CrawlControllerTest, CrawlsASmallSiteIntoRecordsWithLevelsParentsAndCodes)
{
    AddSmallSite();
    CreateController(1); // one worker: the queue order is the record order
    CQueryItem& search = NewSearch("/");
    ASSERT_TRUE(Crawl());

    const std::string other = "http://" + site.Other();
    const std::vector<RecordView> expected{
        {0, -1, "/", 0, URLState::Done, URLCode::Ok, Size("/"), "Home", ""},
        {1, 0, "/a.html", 1, URLState::Done, URLCode::Ok, Size("/a.html"), "A page", "A"},
        {2, 0, "/b.html", 1, URLState::Done, URLCode::Ok, 0, "", "B"}, // TEXT/HTML is not a text page
        {3, 0, "/missing.html", 1, URLState::Done, URLCode::Ok, 0, "", "Missing"},
        {4, 0, "/pic.gif", 1, URLState::Done, URLCode::Ok, 0, "", "Pic"},
        {5, 0, "/sub/c.html", 1, URLState::Done, URLCode::Ok, Size("/sub/c.html"), "C page", "C"},
        {6, 0, other + "/other.html", 1, URLState::Done, URLCode::Ok, Size("/other.html"), "Other", "Other host"},
        {7, 1, "/deep.html", 2, URLState::Done, URLCode::Ok, Size("/deep.html"), "Deep", "Deep"},
        {8, 5, "/d.html", 2, URLState::Done, URLCode::Ok, Size("/d.html"), "D", "D"},
        {9, 5, "/sub/e.html", 2, URLState::Done, URLCode::Ok, Size("/sub/e.html"), "E", "E"},
        {10, 6, other + "/x.html", 2, URLState::Done, URLCode::Ok, Size("/x.html"), "X", "X"},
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

    // The start record was announced by ItemsAppended, each page by ItemChanged (loading, done),
    // and the links of each page that added records by one ItemsAppended naming the first of them.
    std::vector<std::pair<Hint, int32_t>> announced;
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

// Links as real sites write them: each page is fetched once, at the address a browser would use.
TEST_F(CrawlControllerTest, LinksResolveAfterRedirectsAndBaseTagsAndEachPageIsFetchedOnce)
{
    site.Add("/", "<title>Home</title><a href='dir'>Dir</a><a href='./a.html'>A</a><a href='a.html#top'>A top</a>"
                  "<a href='?page=2'>Next</a><a href='#top'>Top</a><a href='//{host}/b/'>B</a>"
                  "<a href='nope.html'>Nope</a>");
    site.AddRedirect("/dir", "/dir/");
    site.Add("/dir/", "<title>Dir</title><a href='x.html'>X</a><a href='../a.html'>A</a>");
    site.Add("/dir/x.html", "<title>X</title>");
    site.Add("/a.html", "<title>A</title><a href='sub/../dir/x.html'>X</a>");
    site.Add("/b/", "<title>B</title><base href='/deep/'><a href='y.html'>Y</a>");
    site.Add("/deep/y.html", "<title>Y</title>");
    CreateController(1);
    NewSearch("/", 3);
    ASSERT_TRUE(Crawl());

    std::vector<std::pair<std::string, int32_t>> statuses;
    for (const auto& item : document.GetActiveSearch()->URLItems)
        statuses.emplace_back(Path(item->URL), item->Status);
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"/", 200},   {"/dir", 200},       {"/a.html", 200},     {"/?page=2", 200},
        {"/b/", 200}, {"/nope.html", 404}, {"/dir/x.html", 200}, {"/deep/y.html", 200},
    };
    EXPECT_EQ(statuses, expected);
    // The redirect costs one request more; nothing else is fetched twice or in the wrong place.
    std::vector<std::string> requested = RequestedSince(0);
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested, (std::vector<std::string>{"/", "/", "/a.html", "/b/", "/deep/y.html", "/dir", "/dir/",
                                                   "/dir/x.html", "/nope.html"}));
}

TEST_F(CrawlControllerTest, HttpsPagesAreCrawledWhenTurnedOnAndExplainedWhenOff)
{
    // Only tests name a CA file: the certificate is verified, against the test's own one.
    const SecureTestSite secure;
    files.settings.Set(Settings::AllowHTTPS, 1);
    CreateController(1);
    CQueryItem& on = **document.AddSearch({"Secure", secure.Url("/"), 2, 0, 0});
    document.SetActiveSearch(&on);
    ASSERT_TRUE(Crawl());
    std::vector<std::tuple<std::string, URLCode, int32_t, std::string>> records;
    for (const auto& item : on.URLItems)
        records.emplace_back(item->URL, item->Code, item->Status, item->Title);
    EXPECT_EQ(records, (std::vector<std::tuple<std::string, URLCode, int32_t, std::string>>{
                           {secure.Url("/"), URLCode::Ok, 200, "Secure"},
                           {secure.Url("/p1.html"), URLCode::Ok, 200, "P1"},
                           {secure.Url("/missing"), URLCode::Ok, 404, ""},
                       }));
    EXPECT_TRUE(RecordStatusText::IsBrokenLink(*on.URLItems.back()));
    EXPECT_EQ(RecordStatusText::ProblemText(*on.URLItems.back(), true), "404 Not Found");

    // Off, the address is refused without a request, and the record says where to turn https on.
    const size_t requests = secure.server.Requests().size();
    files.settings.Set(Settings::AllowHTTPS, 0);
    controller.reset();
    CreateController(1);
    CQueryItem& off = **document.AddSearch({"Off", secure.Url("/"), 2, 0, 0});
    document.SetActiveSearch(&off);
    ASSERT_TRUE(Crawl());
    ASSERT_EQ(off.URLItems.size(), 1u);
    const CURLItem& start = *off.URLItems.front();
    EXPECT_EQ(start.Code, URLCode::UnsupportedScheme);
    EXPECT_EQ(start.Status, 0);
    EXPECT_EQ(RecordStatusText::ProblemText(start, false),
              std::string("12005: the address is not an http address the program fetches\n") +
                  RecordStatusText::HttpsOffHint);
    EXPECT_EQ(secure.server.Requests().size(), requests);
}

// The include list "Add Defaults" used to leave ("http:") and the one it leaves now: with https pages
// on, an https site is crawled past its first page.
TEST_F(CrawlControllerTest, HttpsSitesAreCrawledWithTheDefaultIncludeLists)
{
    const SecureTestSite secure;
    files.settings.Set(Settings::AllowHTTPS, 1);
    std::string defaults;
    std::string exclude;
    AddFilterDefaults(defaults, exclude);
    for (const std::string& include : {std::string("http:\r\n"), defaults}) {
        SCOPED_TRACE(include);
        files.folder.Write("InclURLList.txt", include);
        CreateController(1);
        CQueryItem& search = **document.AddSearch({"Secure", secure.Url("/"), 2, 0, 0});
        document.SetActiveSearch(&search);
        ASSERT_TRUE(Crawl());
        std::vector<std::string> urls;
        for (const auto& item : search.URLItems)
            urls.push_back(item->URL);
        EXPECT_EQ(urls, (std::vector<std::string>{secure.Url("/"), secure.Url("/p1.html"), secure.Url("/missing")}));
        controller.reset();
    }
}

// Search Properties may turn https on while a crawl runs, when the pool cannot be rebuilt: the
// next Start rebuilds it, so the https start URL is fetched.
TEST_F(CrawlControllerTest, HttpsTurnedOnDuringACrawlHoldsFromTheNextStart)
{
    const SecureTestSite secure;
    AddListPage(Pages(2));
    CreateController(1);
    NewSearch("/");
    finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PumpUntil(
        loop, [this] { return host.MessageCount(WM_CRAWL_STARTED) > 0; }, 10s));
    ASSERT_TRUE(host.Execute(Command::Pause)); // the crawl runs on until Pause again
    files.settings.Set(Settings::AllowHTTPS, 1);
    controller->ReloadSettings();
    ASSERT_TRUE(host.Execute(Command::Pause));
    ASSERT_TRUE(WaitForFinish());

    CQueryItem& search = **document.AddSearch({"Secure", secure.Url("/"), 1, 0, 0});
    document.SetActiveSearch(&search);
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(search.URLItems.front()->Code, URLCode::Ok);
    EXPECT_EQ(search.URLItems.front()->Title, "Secure");
}

TEST_F(CrawlControllerTest, HttpsLinksBecomeRecordsOnlyWhenHttpsPagesAreOn)
{
    site.Add("/", "<a href='https://{host}/secure.html'>Secure</a><a href='//{host}/plain.html'>Plain</a>");
    for (const int allowed : {0, 1}) {
        files.settings.Set(Settings::AllowHTTPS, allowed);
        controller.reset();
        CreateController(1);
        CQueryItem& search = **document.AddSearch({"Links " + std::to_string(allowed), site.Url("/"), 1, 0, 0});
        document.SetActiveSearch(&search);
        ASSERT_TRUE(Crawl());
        std::vector<std::string> urls;
        for (const auto& item : search.URLItems)
            urls.push_back(Path(item->URL));
        std::vector<std::string> expected{"/", "/plain.html"};
        // On, the https link is recorded and fetched; this plain server fails the handshake.
        if (allowed)
            expected.insert(expected.begin() + 1, "https://" + site.Host() + "/secure.html");
        EXPECT_EQ(urls, expected) << allowed;
        if (allowed) {
            EXPECT_NE(std::next(search.URLItems.begin())->get()->Code, URLCode::Ok);
        }
    }
}

TEST_F(CrawlControllerTest, ManyWorkersGiveTheSameRecords)
{
    AddSmallSite();
    CreateController(8);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    std::vector<std::tuple<std::string, std::string, int32_t, int32_t>> got; // URL, parent URL, level, length
    for (const auto& item : document.GetActiveSearch()->URLItems)
        got.emplace_back(Path(item->URL), item->Parent ? Path(item->Parent->URL) : "", item->DepthLevel, item->Length);
    std::sort(got.begin(), got.end());
    const std::string other = "http://" + site.Other();
    const decltype(got) expected{
        {"/", "", 0, Size("/")},
        {"/a.html", "/", 1, Size("/a.html")},
        {"/b.html", "/", 1, 0},
        {"/d.html", "/sub/c.html", 2, Size("/d.html")},
        {"/deep.html", "/a.html", 2, Size("/deep.html")},
        {"/missing.html", "/", 1, 0},
        {"/pic.gif", "/", 1, 0},
        {"/sub/c.html", "/", 1, Size("/sub/c.html")},
        {"/sub/e.html", "/sub/c.html", 2, Size("/sub/e.html")},
        {other + "/other.html", "/", 1, Size("/other.html")},
        {other + "/x.html", other + "/other.html", 2, Size("/x.html")},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host.MessageCount(WM_CRAWL_STARTED), 1);
    EXPECT_EQ(host.MessageCount(WM_CRAWL_FINISHED), 1);
}

TEST_F(CrawlControllerTest, DepthLimitAndLongTitles)
{
    site.Add("/", "<title>" + std::string(300, 'T') + "</title><a href=\"a.html\">A</a>");
    site.Add("/a.html", "<title>A</title><a href=\"b.html\">B</a>");
    CreateController(2);

    NewSearch("/", 0);
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(site.RequestCount(), 1);
    EXPECT_EQ(document.GetActiveSearch()->URLItems.front()->Title, std::string(255, 'T'));

    // Cut at 255 characters, not bytes: a long Cyrillic title keeps whole letters.
    std::string title;
    for (int i = 0; i < 300; ++i)
        title += "\xD0\x96";
    site.Add("/ru.html", "<title>" + title + "</title><meta name=\"keywords\" content=\"" + title +
                             "\"><meta name=\"description\" content=\"x" + title + "\">");
    NewSearch("/ru.html", 0);
    ASSERT_TRUE(Crawl());
    const CURLItem& page = *document.GetActiveSearch()->URLItems.front();
    EXPECT_EQ(page.Title, title.substr(0, 2 * 255));
    EXPECT_EQ(page.Keywords, title.substr(0, 2 * 255));
    EXPECT_EQ(page.Description, "x" + title.substr(0, 2 * 254));

    NewSearch("/", 1);
    ASSERT_TRUE(Crawl());
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].url, "/a.html");
    EXPECT_EQ(records[1].title, "A") << "level-1 pages are fetched, only their links are not recorded";
}

// The answer's charset reaches the parser: the stored texts are UTF-8, and the 255-character cut
// keeps whole characters of them.
TEST_F(CrawlControllerTest, TextsAreStoredInUtf8FromTheAnswersCharset)
{
    std::string title;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        title += "\xE9";
        expected += i < 255 ? "\u00e9" : "";
    }
    // The header's charset beats the page's own.
    site.Add("/", TestSite::Page{"<meta charset=utf-8><title>" + title + "</title><a href=b.html>B \x93&#8212;</a>",
                                 "text/html; charset=windows-1252"});
    site.Add("/b.html", "<title>cmake(1) &mdash; CMake</title>");
    CreateController();

    NewSearch("/", 1);
    ASSERT_TRUE(Crawl());
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].title, expected);
    EXPECT_EQ(records[1].name, "B \u201c\u2014");
    EXPECT_EQ(records[1].title, "cmake(1) \u2014 CMake");
}

// The status bar shows the controller's totals: through every change a search's records go
// through, they are what a walk over the records counts.
TEST_F(CrawlControllerTest, TotalsFollowTheRecordsThroughCrawlDeleteClearAndLoad)
{
    using Figures = std::tuple<int64_t, int64_t, int64_t>; // records, visited, kilobytes
    const auto walked = [](const CQueryItem& search) {
        return Figures{int64_t(search.URLItems.size()), search.PagesVisited(), search.DownloadedKBytes()};
    };
    const auto totals = [this] {
        const CCrawlController::SearchTotals figures = controller->Totals();
        return Figures{figures.records, figures.visited, figures.downloadedKBytes};
    };
    AddListPage(Pages(6));
    CreateController(2);
    EXPECT_EQ(totals(), Figures(0, 0, 0)); // no search
    CQueryItem& search = NewSearch("/");
    EXPECT_EQ(totals(), Figures(0, 0, 0));

    // Records added and their states changed by a crawl.
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(std::get<1>(totals()), 7);
    EXPECT_GE(std::get<2>(totals()), (1500 + 6 * 700) / 1024);
    EXPECT_EQ(totals(), walked(search));

    // A subtree deleted as the URL tree deletes it: the records go, then the list is rebuilt.
    int kept = 0;
    search.URLItems.remove_if([&kept](const std::unique_ptr<CURLItem>&) { return ++kept > 4; });
    document.UpdateAllViews(nullptr, Hint::ListRebuild);
    EXPECT_EQ(std::get<0>(totals()), 4);
    EXPECT_EQ(totals(), walked(search));

    // Saved, cleared, loaded again and made active.
    ASSERT_TRUE(document.DoFileSave());
    document.ClearSearchResults(search);
    EXPECT_EQ(totals(), Figures(0, 0, 0));
    ASSERT_TRUE(document.OnOpenDocument(files.SearchListPath()));
    document.UpdateAllViews(nullptr, Hint::ResultsCleared);
    CQueryItem& loaded = *document.GetSearchList().front();
    document.SetActiveSearch(&loaded);
    document.UpdateAllViews(nullptr, Hint::ActiveSearchChanged);
    EXPECT_EQ(std::get<0>(totals()), 4);
    EXPECT_EQ(totals(), walked(loaded));
}

// Right after a load the status bar's totals are counted from the records as read; the crawl's URL
// index, which a large search pays for in time and memory, waits for a crawl.
TEST_F(CrawlControllerTest, TotalsAfterALoadComeWithoutTheURLIndex)
{
    struct Stored {
        URLState state;
        bool checked;
        int32_t length;
    };
    struct Case {
        const char* name;
        std::vector<Stored> records;
        CCrawlController::SearchTotals expected; // records, visited, checked, kilobytes
    };
    const Case cases[] = {
        {"pages done and waiting",
         {{URLState::Done, false, 2048}, {URLState::Done, false, 1500}, {URLState::Waiting, false, 0}},
         {3, 2, 0, 3}},
        {"checked records apart from pages",
         {{URLState::Done, true, 700}, {URLState::Done, false, 1024}, {URLState::Waiting, true, 0}},
         {3, 1, 1, 1}},
        {"loading when saved reads back as done",
         {{URLState::Loading, false, 0}, {URLState::None, false, 0}},
         {2, 1, 0, 0}},
        {"no records", {}, {0, 0, 0, 0}},
    };
    AddListPage(Pages(2));
    CreateController();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CQueryItem& search = NewSearch("/");
        for (const Stored& stored : test.records) {
            auto record = std::make_unique<CURLItem>();
            record->ID = *search.NextURLID();
            record->URL = site.Url("/stored" + std::to_string(record->ID));
            record->State = stored.state;
            record->Checked = stored.checked;
            record->Length = stored.length;
            search.URLItems.push_back(std::move(record));
        }
        ASSERT_TRUE(document.DoFileSave());
        ASSERT_TRUE(document.OnOpenDocument(files.SearchListPath()));
        document.UpdateAllViews(nullptr, Hint::ResultsCleared);
        document.SetActiveSearch(document.GetSearchList().back().get());
        document.UpdateAllViews(nullptr, Hint::ActiveSearchChanged);

        const CCrawlController::SearchTotals totals = controller->Totals();
        EXPECT_EQ(totals.records, test.expected.records);
        EXPECT_EQ(totals.visited, test.expected.visited);
        EXPECT_EQ(totals.checked, test.expected.checked);
        EXPECT_EQ(totals.downloadedKBytes, test.expected.downloadedKBytes);
        EXPECT_FALSE(controller->HasURLIndex());
    }
    // A crawl builds it, and the totals follow the crawl from it.
    ASSERT_TRUE(Crawl());
    EXPECT_TRUE(controller->HasURLIndex());
    const CQueryItem& crawled = *document.GetActiveSearch();
    EXPECT_EQ(controller->Totals().records, int64_t(crawled.URLItems.size()));
    EXPECT_EQ(controller->Totals().visited, crawled.Counts().visited);
}

TEST_F(CrawlControllerTest, StartOnAFinishedSearchQueuesNothing)
{
    AddListPage(Pages(3));
    CreateController(2);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    const int requests = site.RequestCount();
    EXPECT_TRUE(Start());
    PumpFor(loop, 200ms);
    EXPECT_FALSE(controller->IsCrawling());
    EXPECT_EQ(site.RequestCount(), requests);
    EXPECT_EQ(host.MessageCount(WM_CRAWL_STARTED), 1);
    EXPECT_FALSE(host.IsTimerRunning(CrawlTimer::Elapsed));
}

TEST_F(CrawlControllerTest, StopThenStartFetchesTheWaitingAndCancelledRecordsInListOrder)
{
    std::vector<std::string> pages{"/slow.html"};
    for (const std::string& page : Pages(6))
        pages.push_back(page);
    site.Add("/slow.html", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, 30s});
    AddListPage(pages);
    // The first fast page comes once the slow one has been asked for: that request belongs to
    // this crawl, never to the next.
    site.Add("/p1.html", TestSite::Page{.body = site.Served("/p1.html"), .answerAfter = "/slow.html"});
    CreateController(2);
    NewSearch("/");
    host.SetMessageObserver([this](int message) {
        // Stop once the first fast page is in, with the slow one still loading.
        if (message == WM_DOWNLOAD_DONE && CountState(URLState::Done) == 2)
            host.Execute(Command::Stop);
    });
    const auto stopAsked = std::chrono::steady_clock::now();
    ASSERT_TRUE(Crawl());
    EXPECT_LT(std::chrono::steady_clock::now() - stopAsked, 5s);
    host.SetMessageObserver(nullptr);

    auto records = Records();
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[1].url, "/slow.html");
    EXPECT_EQ(records[1].state, URLState::Done);
    EXPECT_EQ(records[1].code, URLCode::Cancelled);
    EXPECT_EQ(records[2].code, URLCode::Ok);
    for (size_t i = 3; i < records.size(); ++i)
        EXPECT_EQ(records[i].state, URLState::Waiting) << records[i].url;
    // The crawl's own counts: the start page, the first fast page and the cancelled slow one, which
    // is no failure: it waits for the next Start.
    EXPECT_EQ(controller->Progress().done, 3);
    EXPECT_EQ(controller->Progress().failed, 0);
    EXPECT_EQ(controller->Progress().waiting, 0);

    // The next Start queues the cancelled record and the waiting ones, in list order, and not the
    // pages done with URLCode::Ok.
    site.Add("/slow.html", "<title>Slow</title>");
    const size_t before = site.server.Requests().size();
    ASSERT_TRUE(Crawl());
    std::vector<std::string> requested = RequestedSince(before);
    std::vector<std::string> expected{"/slow.html", "/p2.html", "/p3.html", "/p4.html", "/p5.html", "/p6.html"};
    std::sort(requested.begin(), requested.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(requested, expected);
    records = Records();
    for (const RecordView& record : records) {
        EXPECT_EQ(record.state, URLState::Done) << record.url;
        EXPECT_EQ(record.code, URLCode::Ok) << record.url;
    }
    EXPECT_EQ(records[1].title, "Slow");
    EXPECT_EQ(host.MessageCount(WM_CRAWL_STARTED), 2);
    // Counted afresh for the second crawl.
    EXPECT_EQ(controller->Progress().done, 6);
    EXPECT_EQ(controller->Progress().failed, 0);
}

TEST_F(CrawlControllerTest, QueueOrderIsListOrderWithOneWorker)
{
    std::vector<std::string> pages = Pages(8);
    AddListPage(pages);
    CreateController(1);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    pages.insert(pages.begin(), "/");
    EXPECT_EQ(RequestedSince(0), pages);
}

TEST_F(CrawlControllerTest, PauseHoldsTheCrawlAndStopEndsItWhilePaused)
{
    site.Add("/slow.html", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, 30s});
    AddListPage({"/slow.html", "/p1.html", "/p2.html"});
    CreateController(1);
    NewSearch("/");
    finishedBefore = 0;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PumpUntil(
        loop, [this] { return CountState(URLState::Loading) == 1 && Records().size() == 4; }, 10s));

    ASSERT_TRUE(host.Execute(Command::Pause));
    EXPECT_TRUE(controller->IsPaused());
    EXPECT_TRUE(host.Query(Command::Pause).checked);
    EXPECT_EQ(host.StateMessage(), "Paused search");
    PumpFor(loop, 200ms);
    EXPECT_EQ(CountState(URLState::Done), 1) << "nothing finishes while paused";

    ASSERT_TRUE(host.Execute(Command::Pause));
    EXPECT_FALSE(controller->IsPaused());
    EXPECT_FALSE(host.Query(Command::Pause).checked);
    EXPECT_EQ(host.StateMessage(), "Starting search...");
    ASSERT_TRUE(host.Execute(Command::Pause));

    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.Execute(Command::Stop));
    EXPECT_FALSE(controller->IsPaused()) << "Stop ends a pause";
    EXPECT_TRUE(controller->IsStopping());
    EXPECT_EQ(host.StateMessage(), "Stopping search... Please wait");
    EXPECT_FALSE(host.Query(Command::Start).enabled);
    ASSERT_TRUE(WaitForFinish(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1500ms);
    EXPECT_EQ(host.StateMessage(), "Ready");
    EXPECT_FALSE(host.Query(Command::Pause).enabled);
    EXPECT_FALSE(host.Query(Command::Stop).enabled);
    EXPECT_FALSE(host.Execute(Command::Stop)) << "a disabled command does not run";
    EXPECT_EQ(Records()[1].code, URLCode::Cancelled);
}

TEST_F(CrawlControllerTest, LimitQuestionsAreAskedOncePerCrawl)
{
    // Each question names the search's limit, what was downloaded and where the limit is changed.
    const auto asks = [](const char* unit, const char* box, int limit, int done) {
        return "This search's limit of " + std::to_string(limit) + " downloaded " + unit + " is reached (" +
               std::to_string(done) + " downloaded). You can change the limit in Search > Properties, \"" + box +
               "\". Continue downloading?";
    };
    const std::string pages2 = asks("pages", "Number of pages", 2, 2);
    const std::string pages1 = asks("pages", "Number of pages", 1, 1);
    struct Case {
        int32_t maxPages;
        int32_t maxKBytes;
        std::vector<PromptAnswer> answers;
        std::vector<std::string> asked;
        bool runsToTheEnd;
    } cases[] = {
        {2, 0, {PromptAnswer::No}, {pages2}, false},
        {2, 0, {PromptAnswer::Yes}, {pages2}, true},
        {1, 1, {PromptAnswer::No}, {pages1}, false}, // No to the first suppresses the second
        {1, 1, {PromptAnswer::Yes, PromptAnswer::Yes}, {pages1, asks("kbytes", "Number of kbytes", 1, 1)}, true},
        {0, 2, {PromptAnswer::No}, {asks("kbytes", "Number of kbytes", 2, 2)}, false}, // "/" and one page
    };
    AddListPage(Pages(6)); // pages of more than 700 bytes
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxPages << " pages, " << c.maxKBytes << " KB");
        PumpingPrompter prompter(loop, PromptAnswer::Cancel);
        for (PromptAnswer answer : c.answers)
            prompter.Script(answer);
        CreateController(1, nullptr, &prompter);
        prompter.controller = controller.get();
        NewSearch("/", 2, c.maxPages, c.maxKBytes);
        ASSERT_TRUE(Crawl());

        const auto questions = prompter.Questions();
        ASSERT_EQ(questions.size(), c.asked.size());
        for (size_t i = 0; i < questions.size(); ++i) {
            EXPECT_EQ(questions[i].text, c.asked[i]);
            EXPECT_EQ(questions[i].buttons, PromptButtons::YesNo);
            EXPECT_EQ(questions[i].icon, PromptIcon::None);
            EXPECT_TRUE(prompter.pausedWhileAsked[i]) << "the crawl pauses while the question is open";
        }
        EXPECT_EQ(prompter.mostOpen, 1);
        EXPECT_EQ(CountState(URLState::Waiting) == 0, c.runsToTheEnd);
        EXPECT_FALSE(controller->IsPaused());
        controller.reset();
    }
}

// The elapsed time is the crawl's working time: neither a pause nor a question waiting for its
// answer counts, on the status bar during the crawl nor in the search's times after it.
TEST_F(CrawlControllerTest, ElapsedTimeLeavesOutPausesAndOpenQuestions)
{
    AddListPage(Pages(3));
    // A user who takes two seconds to answer, while the crawl's messages go on.
    PumpingPrompter prompter(loop, PromptAnswer::Yes, 2s);
    CreateController(1, nullptr, &prompter);
    prompter.controller = controller.get();
    CQueryItem& search = NewSearch("/", 2, 2);
    const auto started = std::chrono::steady_clock::now();
    finishedBefore = host.MessageCount(WM_CRAWL_FINISHED);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(host.Execute(Command::Pause));
    PumpFor(loop, 2s); // paused: nothing is fetched, no time counts
    EXPECT_EQ(controller->ElapsedSeconds(), 0);
    ASSERT_TRUE(host.Execute(Command::Pause));
    ASSERT_TRUE(WaitForFinish());
    ASSERT_EQ(prompter.Questions().size(), 1u);
    ASSERT_GE(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_LE(search.EndTime - search.StartTime, 1);
}

TEST_F(CrawlControllerTest, TheFetchThatMeetsALimitWaitsForTheAnswer)
{
    // Once "/" is done, the next fetch to begin asks; No, after a user's moment, stops it before it
    // connects.
    AddListPage(Pages(3));
    PumpingPrompter prompter(loop, PromptAnswer::No);
    CreateController(1, nullptr, &prompter);
    prompter.controller = controller.get();
    NewSearch("/", 2, 1);
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(RequestedSince(0), std::vector<std::string>{"/"});
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].state, URLState::Done);
    EXPECT_EQ(records[1].code, URLCode::Cancelled);
}

TEST_F(CrawlControllerTest, EveryRecordShowsLoadingBeforeDoneWithManyWorkers)
{
    AddListPage(Pages(40));
    CreateController(8);
    CQueryItem& search = NewSearch("/");
    // The state of each record whenever an ItemChanged names it.
    std::map<const CURLItem*, std::vector<URLState>> shown;
    struct StateLog : DocumentObserver {
        std::map<const CURLItem*, std::vector<URLState>>& shown;
        explicit StateLog(std::map<const CURLItem*, std::vector<URLState>>& log) : shown(log) {}
        void OnUpdate(DocumentObserver*, Hint hint, CUpdateHint* hintObject) override
        {
            if (hint == Hint::ItemChanged)
                shown[hintObject->Item()->get()].push_back(hintObject->Item()->get()->State);
        }
    } stateLog(shown);
    document.AddObserver(&stateLog);
    ASSERT_TRUE(Crawl());
    document.RemoveObserver(&stateLog);
    ASSERT_EQ(search.URLItems.size(), 41u);
    for (const auto& item : search.URLItems)
        EXPECT_EQ(shown[item.get()], (std::vector<URLState>{URLState::Loading, URLState::Done})) << item->URL;
}

TEST_F(CrawlControllerTest, AFilterConfiguredBetweenCrawlsHoldsForTheNext)
{
    AddListPage(Pages(3));
    CreateController(2);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(Records().size(), 4u);
    // As the settings sheet's OK does: new lists, the rest kept.
    CPageParser& parser = controller->Parser();
    const CPageParser::Configuration kept = parser.GetConfiguration();
    parser.Configure(kept.IncludeText, kept.SkipText, "p2.html", kept.ExtractionMask);
    NewSearch("/");
    ASSERT_TRUE(Crawl());
    std::vector<std::string> urls;
    for (const RecordView& record : Records())
        urls.push_back(record.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"/", "/p1.html", "/p3.html"}));
}

// The filter of a long list is still being built when Start comes, at start-up and after the
// settings sheet's OK: the crawl waits for it rather than follow links no list has judged.
TEST_F(CrawlControllerTest, ACrawlStartedWhileTheFilterIsBuiltStillFilters)
{
    const std::string longList = samples::LongExcludeList() + "p2.html";
    for (const bool afterSettings : {false, true}) {
        const std::size_t requestsBefore = site.server.Requests().size();
        AddListPage(Pages(3));
        files.folder.Write("ExclURLList.txt", afterSettings ? std::string() : longList);
        CreateController(2);
        if (afterSettings) {
            files.folder.Write("ExclURLList.txt", longList);
            controller->ReloadSettings();
        }
        NewSearch("/");
        ASSERT_TRUE(Crawl());
        std::vector<std::string> urls;
        for (const RecordView& record : Records())
            urls.push_back(record.url);
        EXPECT_EQ(urls, (std::vector<std::string>{"/", "/p1.html", "/p3.html"})) << "after settings: " << afterSettings;
        const std::vector<std::string> requested = RequestedSince(requestsBefore);
        EXPECT_EQ(std::count(requested.begin(), requested.end(), "/p2.html"), 0) << "after settings: " << afterSettings;
        controller.reset();
    }
}

TEST_F(CrawlControllerTest, TheFetchTimeLimitComesFromTheSettingsInSeconds)
{
    struct Case {
        std::optional<int> stored;
        int64_t milliseconds;
    } cases[] = {{std::nullopt, 300000}, {20, 20000}, {0, 1000}, {-5, 1000}}; // never without a bound
    for (const Case& c : cases) {
        if (c.stored)
            files.settings.Set(Settings::FetchTimeLimit, *c.stored);
        CreateController(1);
        EXPECT_EQ(controller->AppliedSettings().fetch.fetchTimeLimit, c.milliseconds);
        controller.reset();
    }
    // The settings sheet's OK hands a new value to the running program.
    CreateController(1);
    files.settings.Set(Settings::FetchTimeLimit, 45);
    controller->ReloadSettings();
    EXPECT_EQ(controller->AppliedSettings().fetch.fetchTimeLimit, 45000);
}

TEST_F(CrawlControllerTest, ALimitQuestionComesOnceWhileOtherFetchesReportDuringIt)
{
    for (const PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        SCOPED_TRACE(answer == PromptAnswer::Yes ? "Yes" : "No");
        AddListPage(Pages(6));
        // Every later answer would be the same: a second question must not block the test.
        PumpingPrompter prompter(loop, answer);
        CreateController(4, nullptr, &prompter);
        prompter.controller = controller.get();
        NewSearch("/", 2, 1);
        // Hold the loop after the start page's result, so that the other downloaders' "fetch
        // begins" reports are waiting when the first of them asks.
        bool held = false;
        host.SetMessageObserver([&](int message) {
            if (message == WM_DOWNLOAD_DONE && !held) {
                held = true;
                std::this_thread::sleep_for(300ms);
            }
        });
        ASSERT_TRUE(Crawl());
        host.SetMessageObserver(nullptr);

        EXPECT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.mostOpen, 1);
        ASSERT_FALSE(prompter.pausedWhileAsked.empty());
        EXPECT_TRUE(prompter.pausedWhileAsked[0]) << "the crawl stays paused while the question is open";
        EXPECT_EQ(CountState(URLState::Waiting) == 0, answer == PromptAnswer::Yes);
        EXPECT_FALSE(controller->IsPaused());
        controller.reset();
    }
}

TEST_F(CrawlControllerTest, AtTheLargestRecordIDNoMoreRecordsAreAddedAndTheCrawlEnds)
{
    constexpr int32_t largest = std::numeric_limits<int32_t>::max();
    AddListPage(Pages(3));
    site.Add("/p1.html", "<title>P1</title><a href=\"/p2.html\">P2</a>");
    CreateController(1);
    CQueryItem& search = NewSearch("/");
    // The start page was stored with the ID before the largest; its three links have room for one.
    AddTestItem(search, largest - 1, site.Url("/")).State = URLState::Waiting;
    ASSERT_TRUE(Crawl());

    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, largest - 1);
    EXPECT_EQ(records[0].state, URLState::Done);
    EXPECT_EQ(records[1].id, largest);
    EXPECT_EQ(records[1].url, "/p1.html");
    EXPECT_EQ(records[1].state, URLState::Waiting) << "the crawl stopped before it was fetched";
    const auto questions = files.prompter.Questions();
    ASSERT_EQ(questions.size(), 1u) << "one message, not one per link";
    EXPECT_NE(questions[0].text.find("largest record number (2147483647)"), std::string::npos) << questions[0].text;
    EXPECT_EQ(questions[0].buttons, PromptButtons::Ok);

    // The next crawl fetches what waits and, meeting a link again, says so again and adds nothing.
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(Records().size(), 2u);
    EXPECT_EQ(Records()[1].state, URLState::Done);
    EXPECT_EQ(files.prompter.Questions().size(), 2u);
}

TEST_F(CrawlControllerTest, ACancelledGoOnlineQuestionStopsTheCrawl)
{
    AddListPage(Pages(4));
    ConnectedState connection;
    CreateController(1, &connection);
    NewSearch("/");
    files.prompter.Script(PromptAnswer::Cancel);
    host.SetMessageObserver([&](int message) {
        // The program goes offline once the first page has begun: its worker asks, and the
        // answer is Cancel.
        if (message == WM_DOWNLOAD_BEGIN && CountState(URLState::Done) == 0)
            connection.SetDisconnectedByUser();
    });
    ASSERT_TRUE(Crawl());
    host.SetMessageObserver(nullptr);
    auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].state, URLState::Done);
    EXPECT_EQ(records[0].code, URLCode::OfflineCancelled);

    // The next Start queues it again.
    connection.SetConnected();
    ASSERT_TRUE(Crawl());
    records = Records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].code, URLCode::Ok);
}

TEST_F(CrawlControllerTest, AutosaveRunsDuringACrawlWhenEnabled)
{
    AddListPage(Pages(2));
    // The stored minutes, and the period the crawl and the settings sheet's OK save at: a minute to
    // a day, whatever is stored.
    const struct {
        int enabled;
        std::optional<int> stored;
        std::chrono::milliseconds period;
    } cases[] = {
        {1, std::nullopt, 5min},
        {1, 2, 2min},
        {1, 0, 1min},
        {1, -7, 1min},
        {1, 1440, 1440min},
        {1, 1441, 1440min},
        {1, 71583, 1440min},
        {1, 200000000, 1440min},
        {1, std::numeric_limits<int>::max(), 1440min},
        {0, std::nullopt, 0ms},
        {0, 200000000, 0ms},
    };
    for (const auto& c : cases) {
        files.settings.Set(Settings::AutoSaveEnabled, c.enabled);
        if (c.stored)
            files.settings.Set(Settings::AutoSaveMin, *c.stored);
        CreateController(1);
        NewSearch("/");
        std::chrono::milliseconds period{-1};
        host.SetMessageObserver([&](int message) {
            if (message == WM_DOWNLOAD_BEGIN && period.count() < 0)
                period = host.TimerInterval(CrawlTimer::AutoSave);
        });
        ASSERT_TRUE(Crawl());
        EXPECT_EQ(period.count(), c.period.count()) << (c.stored ? *c.stored : -1);
        EXPECT_FALSE(host.IsTimerRunning(CrawlTimer::AutoSave));
        host.SetMessageObserver(nullptr);
        // The sheet's OK starts it at once, with no crawl running, or stops it.
        host.StartTimer(CrawlTimer::AutoSave, 7min);
        controller->ReloadSettings();
        EXPECT_EQ(host.TimerInterval(CrawlTimer::AutoSave).count(), c.period.count()) << (c.stored ? *c.stored : -1);
        EXPECT_EQ(host.IsTimerRunning(CrawlTimer::AutoSave), c.enabled != 0);
        host.StopTimer(CrawlTimer::AutoSave);
        controller.reset();
    }

    // A tick of timer 110 is Save All.
    CreateController(1);
    ASSERT_TRUE(document.IsModified());
    EXPECT_TRUE(controller->OnTimer(CrawlTimer::AutoSave));
    EXPECT_EQ(host.SaveCount(), 1);
    EXPECT_FALSE(document.IsModified());
    EXPECT_NE(files.folder.Read("SearchList.csv").find("Test /"), std::string::npos);
    EXPECT_FALSE(controller->OnTimer(999));
}

} // namespace
