#include "support/ProgramFixture.h"

#include "SamplePages.h"
#include "TestSite.h"
#include "engine/CCrawlController.h"
#include "engine/CrawlHost.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/DesktopCrawlHost.h"
#include "store/CBrenvaleDoc.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/URLTreeModel.h"
#include "widgets/StatusBarPanes.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>

namespace
{

// A small site: a start page, three pages it links to, and pages found one level further down.
void FillSite(TestSite& site)
{
    site.Add("/", "<html><head><title>Start page</title><meta name=\"keywords\" content=\"start, test\">"
                  "<meta name=\"description\" content=\"Where the crawl begins\"></head><body>"
                  "<a href=\"/a\">Page A</a> <a href=\"/b\">Page B</a> <a href=\"/c\">Page C</a></body></html>");
    site.Add("/a", "<html><title>Page A</title><a href=\"/a/1\">A one</a><a href=\"/a/2\">A two</a></html>");
    site.Add("/b", "<html><title>Page B</title><a href=\"/b/1\">B one</a><a href=\"/\">home</a></html>");
    site.Add("/c", "<html><title>Page C</title><a href=\"/missing\">gone</a></html>");
    site.Add("/a/1", "<html><title>A one</title></html>");
    site.Add("/a/2", "<html><title>A two</title></html>");
    site.Add("/b/1", "<html><title>B one</title></html>");
}

int CountInState(const CQueryItem& search, URLState state)
{
    int count = 0;
    for (const auto& record : search.URLItems)
        count += record->State == state ? 1 : 0;
    return count;
}

// A server whose start page takes ten seconds to arrive.
class SlowSite
{
public:
    SlowSite()
        : server([this](httplib::Server& routes) {
              routes.Get("/", [this](const httplib::Request&, httplib::Response& response) {
                  response.set_chunked_content_provider(
                      "text/html", LocalHttpServer::Drip(server, 1, std::chrono::milliseconds(50), 200));
              });
          })
    {
    }
    LocalHttpServer server;
};

// Pages fetched to the end without an error.
int CountFetched(const CQueryItem& search)
{
    int count = 0;
    for (const auto& record : search.URLItems)
        count += record->State == URLState::Done && record->Code == URLCode::Ok ? 1 : 0;
    return count;
}

// Answers as a message box does: the event loop runs while the question is open (a user takes a
// moment to read it), so the crawl's reports are handled inside it. It notes whether the crawl
// stayed paused the whole time and how many questions were open at once.
class EventLoopPrompter : public ScriptedPrompter
{
public:
    using ScriptedPrompter::ScriptedPrompter;
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override
    {
        mostOpen = std::max(mostOpen, ++m_open);
        bool paused = frame && frame->Crawl().paused;
        QEventLoop loop;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, &loop, [&] { paused = paused && frame->Crawl().paused; });
        sample.start(10);
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        pausedWhileAsked.push_back(paused);
        --m_open;
        return ScriptedPrompter::Ask(text, caption, buttons, icon);
    }
    CMainFrame* frame = nullptr;
    std::vector<bool> pausedWhileAsked;
    int mostOpen = 0;

private:
    int m_open = 0;
};

// A site of the given number of pages in which page i links to pages 3i+1 to 3i+3; the root page
// may carry more markup.
void AddTreeSite(TestSite& site, int pages, const std::string& moreOnRoot = {})
{
    for (int i = 0; i < pages; ++i) {
        std::string body = "<html><title>Page " + std::to_string(i) + "</title>";
        for (int child = 3 * i + 1; child <= 3 * i + 3 && child < pages; ++child)
            body += "<a href=\"/p" + std::to_string(child) + "\">link " + std::to_string(child) + "</a>";
        if (i == 0)
            body += moreOnRoot;
        site.Add(i == 0 ? "/" : "/p" + std::to_string(i), body + "</html>");
    }
}

// The longest time the event loop went without serving a 10 ms timer while the meter ran.
class EventLoopGapMeter
{
public:
    EventLoopGapMeter()
    {
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker,
                         [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    }
    void Start()
    {
        m_sinceTick.start();
        m_ticker.start();
    }
    void Stop() { m_ticker.stop(); }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace

// Whole crawls driven by the Start command against a server on 127.0.0.1.
class CrawlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crawlFromStartToEndWithBothViewsFollowing()
    {
        TestSite site;
        FillSite(site);
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        CommandActions& actions = frame.Actions();
        CQueryItem& search = program.AddSearch("Local site", site.Url("/"));
        search.MaxDepthLevel = 2;
        program.Screenshot(QStringLiteral("brenvale-before-crawl"));

        QVERIFY(actions.Execute(Command::Start));
        // Paused at once, the crawl holds still for the checks of a running crawl.
        QVERIFY(actions.Execute(Command::Pause));
        QVERIFY(frame.Crawl().crawling);
        QVERIFY(actions.Query(Command::Pause).checked);
        for (Command id : {Command::Start, Command::Clear, Command::DeleteSearch, Command::DeleteSelected})
            QVERIFY2(!actions.Query(id).enabled, qPrintable(QString::number(int(id))));
        QVERIFY(actions.Query(Command::Stop).enabled);
        frame.RunIdleUpdate();
        QCOMPARE(frame.StatusPanes()->MessageText(), QStringLiteral("Paused search"));
        QTRY_VERIFY(frame.CrawlHost()->IsTimerRunning(CrawlTimer::Elapsed));
        QVERIFY(frame.CrawlHost()->IsTimerRunning(CrawlTimer::Animation));
        QVERIFY(frame.StatusPanes()->HasMessageIcon());

        QVERIFY(actions.Execute(Command::Pause));
        QVERIFY(!actions.Query(Command::Pause).checked);
        frame.RunIdleUpdate();
        QCOMPARE(frame.StatusPanes()->MessageText(), QStringLiteral("Starting search..."));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 20000);

        // Start, its three links and their three found pages, and the broken link: eight records.
        QCOMPARE(search.URLItems.size(), size_t(8));
        QCOMPARE(CountInState(search, URLState::Done), 8);
        QCOMPARE(search.URLItems.front()->Title, std::string("Start page"));
        QVERIFY(!frame.CrawlHost()->IsTimerRunning(CrawlTimer::Elapsed));
        QVERIFY(!frame.StatusPanes()->HasMessageIcon());
        QVERIFY(actions.Query(Command::Start).enabled);
        QVERIFY(!actions.Query(Command::Stop).enabled);

        // Both views show every record; the tree hangs each under the page it was found on.
        QCOMPARE(frame.URLList()->ItemCount(), 8);
        URLTreeModel* tree = frame.URLTree()->Model();
        QCOMPARE(tree->rowCount(), 1);
        const QModelIndex root = tree->index(0, 0);
        QCOMPARE(tree->rowCount(root), 3);
        QCOMPARE(tree->index(0, 0, root).data().toString(), QString::fromStdString(site.Url("/a")));
        QCOMPARE(tree->rowCount(tree->index(0, 0, root)), 2);

        frame.RunIdleUpdate();
        StatusBarPanes* panes = frame.StatusPanes();
        // What came of the crawl, and the bytes it received for its pages.
        const QRegularExpression ended(QStringLiteral("^Done: 7 pages, 1 broken link, 0 without an answer; "
                                                      "[0-9.]+ (bytes|KB) received for [0-9.]+ (bytes|KB) of pages$"));
        QVERIFY2(ended.match(panes->MessageText()).hasMatch(), qPrintable(panes->MessageText()));
        QCOMPARE(panes->PaneText(StatusBarPanes::PagesSelected), QStringLiteral("Pages selected: 8 of 8"));
        QCOMPARE(panes->PaneText(StatusBarPanes::PagesVisited), QStringLiteral("Pages visited: 8 of 8"));
        frame.URLTree()->Tree()->expandAll();
        program.Screenshot(QStringLiteral("brenvale-after-crawl"));
    }

    void aPageBeingLoadedShowsAndStopWaitsForIt()
    {
        SlowSite slow;
        LocalHttpServer& server = slow.server;
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        CQueryItem& search = program.AddSearch("Slow site", server.Url("/"));
        QVERIFY(frame.Actions().Execute(Command::Start));
        QTRY_COMPARE(int(search.URLItems.front()->State), int(URLState::Loading));
        const QModelIndex item = frame.URLTree()->Model()->index(0, 0);
        QCOMPARE(item.data().toString(),
                 QStringLiteral("Loading ") + QString::fromStdString(server.Url("/")) + QStringLiteral("..."));
        QVERIFY(item.data(Qt::FontRole).value<QFont>().bold());
        // The views hear of the crawl's records a moment later, a few pages at a time.
        QTRY_COMPARE(frame.URLTree()->SelectedRecord(), search.URLItems.front().get());
        frame.RunIdleUpdate();
        QCOMPARE(frame.StatusPanes()->MessageText(), QStringLiteral("Starting search..."));
        // The elapsed time counts up once a second.
        QTRY_VERIFY_WITH_TIMEOUT(
            frame.StatusPanes()->PaneText(StatusBarPanes::Elapsed) != QStringLiteral("Elapsed time: 00:00:00"), 3000);
        program.Screenshot(QStringLiteral("brenvale-during-crawl"));

        // Ctrl+Break as X11 delivers it: the Break keysym, which Qt gives no key code.
        QKeyEvent ctrlBreak(QEvent::KeyPress, 0, Qt::ControlModifier, 0, 0xff6b, 0);
        QApplication::sendEvent(frame.URLTree()->Tree(), &ctrlBreak);
        QVERIFY(frame.Crawl().stopping);
        frame.RunIdleUpdate();
        QCOMPARE(frame.StatusPanes()->MessageText(), QStringLiteral("Stopping search... Please wait"));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 5000);
        QCOMPARE(search.URLItems.front()->Code, URLCode::Cancelled);
        frame.RunIdleUpdate();
        QCOMPARE(frame.StatusPanes()->MessageText(),
                 QStringLiteral("Done: 0 pages, 0 broken links, 0 without an answer, 1 waiting for the next Start"));
    }

    // Esc stops a crawl where it means nothing else: in the URL list and the URL tree, not in the
    // search tree.
    void escStopsTheCrawlFromTheURLViews()
    {
        for (const char* pane : {"URLList", "URLTree"}) {
            SlowSite slow;
            ProgramFixture program;
            QVERIFY(program.Start());
            CMainFrame& frame = program.Frame();
            CQueryItem& search = program.AddSearch("Slow site", slow.server.Url("/"));
            QVERIFY(frame.Actions().Execute(Command::Start));
            QTRY_COMPARE(int(search.URLItems.front()->State), int(URLState::Loading));
            frame.activateWindow();
            frame.SearchTree()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(!frame.Crawl().stopping, pane);

            QWidget* view = QByteArray(pane) == "URLList" ? static_cast<QWidget*>(frame.URLList())
                                                          : static_cast<QWidget*>(frame.URLTree()->Tree());
            view->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(frame.Crawl().stopping, pane);
            QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 5000);
        }
    }

    void shuttingDownDuringALoadEndsTheFetchFirst()
    {
        SlowSite slow;
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Slow site", slow.server.Url("/"));
        QVERIFY(program.Frame().Actions().Execute(Command::Start));
        QTRY_COMPARE(int(search.URLItems.front()->State), int(URLState::Loading));
        // No Stop, no close: the frame's end stops the crawl and waits for the dispatcher.
        QElapsedTimer clock;
        clock.start();
        program.App().ExitInstance(0);
        QVERIFY(program.App().MainFrame() == nullptr);
        QVERIFY2(clock.elapsed() < 3000, "a running fetch ends within a second of the stop");
    }

    void stopEndsTheCrawlAndKeepsWhatWasFound()
    {
        TestSite site;
        FillSite(site);
        ProgramFixture program;
        QVERIFY(program.Start());
        CommandActions& actions = program.Frame().Actions();
        CQueryItem& search = program.AddSearch("Stopped", site.Url("/"));
        QVERIFY(actions.Execute(Command::Start));
        QVERIFY(actions.Execute(Command::Pause));
        QVERIFY(actions.Execute(Command::Stop));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(program.Frame()), 10000);
        QVERIFY(!search.URLItems.empty());
        QVERIFY(actions.Query(Command::Start).enabled);
        // The next Start takes up what was left.
        QVERIFY(actions.Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(program.Frame()), 20000);
        QCOMPARE(CountInState(search, URLState::Done), int(search.URLItems.size()));
    }

    void pageLimitQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("everyPageFetched");
        QTest::newRow("no stops the crawl") << int(PromptAnswer::No) << false;
        QTest::newRow("yes goes on") << int(PromptAnswer::Yes) << true;
    }

    void pageLimitQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, everyPageFetched);
        TestSite site;
        FillSite(site);
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Limited", site.Url("/"));
        search.MaxPages = 2;
        program.Prompts().Script(PromptAnswer(answer));
        QVERIFY(program.Frame().Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(program.Frame()), 20000);
        const auto questions = program.Prompts().Questions();
        QCOMPARE(questions.size(), size_t(1));
        QVERIFY(questions[0].text.find("This search's limit of 2 downloaded pages is reached") == 0);
        // The broken link counts as fetched: its 404 page is a page.
        QCOMPARE(CountFetched(search) == 8, everyPageFetched);
    }

    void pageLimitQuestionComesOnceWhileItsBoxRunsTheLoop()
    {
        // A start page with eight links: once it is done, several downloaders begin at once, and
        // their reports arrive while the first of them asks.
        TestSite site;
        std::string home = "<title>Home</title>";
        for (int i = 1; i <= 8; ++i) {
            const std::string path = "/p" + std::to_string(i);
            home += "<a href=\"" + path + "\">" + path + "</a>";
            site.Add(path, "<title>" + path + "</title>");
        }
        site.Add("/", home);
        EventLoopPrompter prompter(PromptAnswer::Yes); // outlives the program that asks
        ProgramFixture program;
        SettingsStore(program.ConfigDirectory() + QStringLiteral("/Brenvale/Brenvale.conf"))
            .Set(Settings::NumThreads, 4);
        program.App().SetPrompter(&prompter);
        QVERIFY(program.Start());
        prompter.frame = &program.Frame();
        CQueryItem& search = program.AddSearch("Limited", site.Url("/"));
        search.MaxPages = 1;
        QVERIFY(program.Frame().Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(program.Frame()), 20000);
        QCOMPARE(prompter.Questions().size(), size_t(1));
        QCOMPARE(prompter.mostOpen, 1);
        QVERIFY2(prompter.pausedWhileAsked.at(0), "the crawl stays paused while the question is open");
        QCOMPARE(CountFetched(search), 9);
        QVERIFY(!program.Frame().Crawl().paused);
    }

    void windowStaysResponsiveWithFiftyWorkers()
    {
        // A site of 1,500 pages, each linking to three more, crawled by 50 downloaders at once.
        constexpr int pages = 1500;
        TestSite site;
        AddTreeSite(site, pages);
        ProgramFixture program;
        SettingsStore(program.ConfigDirectory() + QStringLiteral("/Brenvale/Brenvale.conf"))
            .Set(Settings::NumThreads, 50);
        QVERIFY(program.Start());
        QCOMPARE(program.App().Settings().Get(Settings::NumThreads), 50);
        CQueryItem& search = program.AddSearch("Wide", site.Url("/"));
        search.MaxDepthLevel = 10;

        EventLoopGapMeter gaps;
        QElapsedTimer clock;
        clock.start();
        gaps.Start();
        QVERIFY(program.Frame().Actions().Execute(Command::Start));
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(program.Frame()), 120000);
        gaps.Stop();
        const qint64 longestGap = gaps.Longest();
        QCOMPARE(int(search.URLItems.size()), pages);
        QCOMPARE(CountFetched(search), pages);
        qInfo("50 workers, %d pages: %lld ms, longest pause of the event loop %lld ms", pages, clock.elapsed(),
              longestGap);
        // Generous, for a loaded machine: a frozen window stops for seconds.
        QVERIFY2(longestGap < 1000, "the window must stay responsive during a crawl");
    }

    void windowStaysResponsiveWithALongExcludeList()
    {
        // 200,000 exclude entries: building their filter takes a noticeable time, which must not
        // fall on the event loop when a crawl starts. One page has 10,000 links, each of which an
        // entry excludes.
        constexpr int pages = 300;
        TestSite site;
        AddTreeSite(site, pages, "<a href=\"/banners\">banners</a>");
        std::string banners = "<html><title>Banners</title>";
        for (int i = 0; i < 10000; ++i)
            banners +=
                "<a href=\"/banner/" + std::to_string(4 * i + 1) + "/ad.html\">ad " + std::to_string(i) + "</a>\n";
        site.Add("/banners", banners + "</html>");
        ProgramFixture program;
        QFile list(QString::fromStdString(program.ProgramDirectory()) + QStringLiteral("ExclURLList.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QByteArray::fromStdString(samples::LongExcludeList() + "/p299"));
        list.close();
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Filtered", site.Url("/"));
        search.MaxDepthLevel = 10;

        // From before the Start command until the crawl's end, and once more for a second crawl.
        EventLoopGapMeter gaps;
        for (int round = 0; round < 2; ++round) {
            QTest::qWait(50);
            gaps.Start();
            QVERIFY(program.Frame().Actions().Execute(Command::Start));
            QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(program.Frame()), 60000);
            gaps.Stop();
            // The last entry of the list keeps its page out: the filter is the configured one.
            QCOMPARE(CountFetched(search), pages); // and the page of banners
            QCOMPARE(int(search.URLItems.size()), pages);
        }
        const qint64 longestGap = gaps.Longest();
        qInfo("%d pages with 200,000 exclude entries: longest pause of the event loop %lld ms", pages, longestGap);
        // Far below the time the filter takes to build, and generous for a loaded machine.
        QVERIFY2(longestGap < 300, "the window must stay responsive when a crawl starts");
    }

    void closingDuringACrawlStopsItWithoutAQuestion()
    {
        TestSite site;
        FillSite(site);
        ProgramFixture program;
        QVERIFY(program.Start());
        program.AddSearch("Closing", site.Url("/"));
        CMainFrame& frame = program.Frame();
        QVERIFY(frame.Actions().Execute(Command::Start));
        QVERIFY(frame.Actions().Execute(Command::Pause));
        // The document is modified: the only question is whether to save, and Cancel keeps the
        // program open with the crawl stopped.
        program.Prompts().Script(PromptAnswer::Cancel);
        QVERIFY(!program.Close());
        QVERIFY(frame.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 10000);
        QCOMPARE(program.Prompts().Questions().size(), size_t(1));
        QVERIFY(program.Prompts().Questions()[0].text.find("Save changes") == 0);
        program.Prompts().Script(PromptAnswer::No);
        QVERIFY(program.Close());
    }
};

QTEST_MAIN(CrawlTest)
#include "CrawlTest.moc"
