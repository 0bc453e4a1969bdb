/*
 * Runs the real main frame with a search in its document, opens the summary window through its
 * command, and compares the window's figures, chart and lists with the records put in. The helpers
 * at the top build a search of known content and read the status chart back by category name.
 * Window refreshes arrive through the event loop, so checks that follow a change to the document
 * mostly poll instead of comparing at once. The last test goes the other way, from a click on the
 * chart to the filter set in the document.
 */
#include "support/ProgramFixture.h"

#include "TestSite.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandActions.h"
#include "records/CQueryItem.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "views/SummaryWindow.h"

#include <QAbstractItemModelTester>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using Class = SiteSummary::StatusClass;

namespace
{

// A search with a record of every status class, some timed.
CQueryItem& AddMixedSearch(ProgramFixture& program)
{
    // Eight records: three plain successes, one redirect, one 404, one 500, one failed name lookup
    // and one still waiting. Tests rely on these counts, so a record added here changes their
    // expected numbers.
    CQueryItem& search = program.AddSearch("Glance", "http://site.test/");
    const auto add = [&](const std::string& url, CURLItem* parent, URLState state, int32_t status,
                         URLCode code = URLCode::Ok) -> CURLItem& {
        CURLItem& record = program.AddRecord(search, url, parent, state, 1000);
        record.Status = status;
        record.Code = code;
        record.ContentType = status == 0 ? "" : "text/html";
        // The time grows with the number of records so far, which makes the order of the slowest
        // pages predictable: the home page gets 27 ms as the first record, error.html 62 ms as the
        // sixth. Records without a status get 0 and count as untimed.
        record.ResponseMs = status == 0 ? 0 : int32_t(20 + 7 * search.URLItems.size());
        return record;
    };
    CURLItem& home = add("http://site.test/", nullptr, URLState::Done, 200);
    add("http://site.test/a.html", &home, URLState::Done, 200);
    add("http://site.test/logo.png", &home, URLState::Done, 200).ContentType = "image/png";
    // The final status is 200, yet the record is expected under 3xx and not 2xx: the stored
    // redirect code decides its class.
    add("http://site.test/old", &home, URLState::Done, 200).Redirect = 301;
    add("http://site.test/gone.html", &home, URLState::Done, 404);
    add("http://site.test/error.html", &home, URLState::Done, 500);
    add("http://nowhere.test/", &home, URLState::Done, 0, URLCode::NameNotResolved);
    add("http://site.test/later.html", &home, URLState::Waiting, 0);
    // The home page links to every record, as a crawl keeps its links.
    search.Links.StartPage(home.ID);
    for (const auto& record : search.URLItems)
        search.Links.Add(home.ID, record->ID, "link");
    // The records' fields and the links were filled in directly, after the records were added, so
    // the views are told here to rebuild.
    program.Document().UpdateAllViews(nullptr, Hint::ListRebuild);
    return search;
}

// Opens the window by the command, as a user would, and finds it by object name below the frame.
// Null when the command does not run, no such window exists, or it is not exposed in time.
SummaryWindow* OpenSummary(CMainFrame& frame)
{
    if (!frame.Actions().Execute(Command::ViewSummary))
        return nullptr;
    auto* window = frame.findChild<SummaryWindow*>(u"summaryWindow"_s);
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The program started with the mixed search active and its summary open; null when that failed.
SummaryWindow* OpenMixedSummary(ProgramFixture& program)
{
    if (!program.Start())
        return nullptr;
    AddMixedSearch(program);
    return OpenSummary(program.Frame());
}

QChartView* StatusChart(SummaryWindow& window)
{
    return window.findChild<QChartView*>(u"statusChart"_s);
}

// The status chart's bar named name: its place on the category axis; -1 when there is none.
int StatusBar(SummaryWindow& window, const QString& name)
{
    // The bars are horizontal, so their categories lie on the vertical axis.
    const auto axes = StatusChart(window)->chart()->axes(Qt::Vertical);
    auto* categories = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.front());
    return categories ? int(categories->categories().indexOf(name)) : -1;
}

// The value of the named bar, or -1 when the series or the category is missing. The bar set holds
// its values in category order, so the place on the axis is also the index into the set.
qreal StatusCount(SummaryWindow& window, const QString& name)
{
    auto* series = qobject_cast<QHorizontalBarSeries*>(StatusChart(window)->chart()->series().value(0));
    const int bar = StatusBar(window, name);
    return series && bar >= 0 ? series->barSets().value(0)->at(bar) : -1;
}

} // namespace

// The summary window: what it shows of the active search, how it follows a crawl, and what a
// click on a status bar asks for.
class SummaryWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewSummaryShowsTheActiveSearch()
    {
        ProgramFixture program;
        SummaryWindow* window = OpenMixedSummary(program);
        QVERIFY(window);
        CMainFrame& frame = program.Frame();
        QVERIFY(window->isVisible());
        QCOMPARE(window->findChild<QLabel*>(u"summaryHeading"_s)->text(), u"\"Glance\": 8 records"_s);

        // The six counts add up to the eight records, so no record is missing or counted twice.
        const std::pair<QString, qreal> bars[] = {{u"2xx"_s, 3}, {u"3xx"_s, 1},       {u"4xx"_s, 1},
                                                  {u"5xx"_s, 1}, {u"No answer"_s, 1}, {u"Not yet fetched"_s, 1}};
        for (const auto& [name, count] : bars)
            QCOMPARE(StatusCount(*window, name), count);
        QCOMPARE(StatusBar(*window, u"Other"_s), -1); // shown only when there is one
        // Six of the eight records have a response time, the image among them; error.html has the
        // longest and comes first.
        QCOMPARE(window->findChild<QTreeWidget*>(u"slowestPages"_s)->topLevelItemCount(), 6);
        QCOMPARE(window->findChild<QTreeWidget*>(u"slowestPages"_s)->topLevelItem(0)->text(1),
                 u"http://site.test/error.html"_s);
        QAbstractItemModel* failed = window->findChild<QTreeView*>(u"brokenLinks"_s)->model();
        // The tester checks the model's consistency for as long as it lives and reports a
        // violation as a test failure.
        QAbstractItemModelTester tester(failed, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The 404, the 500 and the host that was not found; the redirect and the waiting record
        // are not failures.
        QCOMPARE(failed->rowCount(), 3);
        QCOMPARE(failed->index(0, 1).data().toString(), u"404 Not Found"_s);
        QCOMPARE(failed->index(0, 2).data().toInt(), 1);
        QVERIFY(window->findChild<QLabel*>(u"responseTimes"_s)->text().contains(u"median"_s));

        const QString folder = qEnvironmentVariable("BRENVALE_SCREENSHOT_DIR", QDir::currentPath());
        QVERIFY(window->grab().save(folder + u"/brenvale-summary.png"_s));

        // Another active search, another summary; the command needs one.
        program.AddSearch("Empty", "http://other.test/");
        QTRY_COMPARE(window->Summary().records, 0);
        QCOMPARE(window->findChild<QLabel*>(u"summaryHeading"_s)->text(), u"\"Empty\": 0 records"_s);
        // Both searches go, the mixed one and the empty one. The start of the list is fetched anew
        // for the second call, since the first removed the element it pointed to.
        program.Document().DeleteSearch(program.Document().GetSearchList().begin(), nullptr);
        program.Document().DeleteSearch(program.Document().GetSearchList().begin(), nullptr);
        // The action's enabled state is brought up to date by the idle update, so it is run before
        // the check.
        frame.RunIdleUpdate();
        QVERIFY(!frame.Actions().Action(Command::ViewSummary)->isEnabled());
    }

    void manyChangesAreSummedUpOnce()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        CQueryItem& search = program.AddSearch("Many", "http://site.test/");
        SummaryWindow* window = OpenSummary(frame);
        QVERIFY(window);
        // Read after the window is open, so that refreshes caused by opening it are not counted.
        const int before = window->RefreshCount();
        // Each record is announced on its own, as a crawl announces them.
        CURLItem& home = program.AddRecord(search, "http://site.test/");
        for (int i = 0; i < 300; ++i)
            program.AddRecord(search, "http://site.test/p" + std::to_string(i), &home).Status = 200;
        // The loop above never returns to the event loop; the wait here lets the pending refresh
        // run. The home page and 300 others make 301 records.
        QTRY_COMPARE(window->Summary().records, 301);
        QCOMPARE(window->RefreshCount() - before, 1);
    }

    void followsARunningCrawl()
    {
        // Declared before the program, so the server is destroyed after it and outlives the crawl.
        TestSite site;
        site.Add("/", "<title>Start</title><a href=\"/a.html\">A</a><a href=\"/gone.html\">Gone</a>"
                      "<a href=\"/slow.html\">Slow</a>");
        site.Add("/a.html", "<title>A</title>");
        site.Add("/gone.html", TestSite::Page{"<title>Gone</title>", "text/html", 404});
        TestSite::Page slow{"<title>Slow</title>"};
        // The delay keeps one page loading long enough to see the window's figures in the middle
        // of the crawl.
        slow.slow = std::chrono::milliseconds(4000);
        site.Add("/slow.html", slow);
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        program.AddSearch("Live", site.Url("/"));
        SummaryWindow* window = OpenSummary(frame);
        QVERIFY(window);
        QCOMPARE(window->Summary().records, 0);

        QVERIFY(frame.Actions().Execute(Command::Start));
        // While the slow page still loads, the window already counts what came back.
        QTRY_VERIFY_WITH_TIMEOUT(
            window->Summary().Count(Class::ClientError) == 1 && window->Summary().Count(Class::Success) == 2, 10000);
        // Proves that the counts above were reached during the crawl and not at its end; the slow
        // page is the one record not fetched.
        QVERIFY(frame.Crawl().crawling);
        QCOMPARE(window->Summary().Count(Class::NotFetched), 1);
        QTRY_VERIFY_WITH_TIMEOUT(CrawlEnded(frame), 20000);
        // Polled again because the window may refresh a little after the crawl has ended.
        QTRY_COMPARE(window->Summary().Count(Class::Success), 3);
        QCOMPARE(window->Summary().Count(Class::NotFetched), 0);
        QCOMPARE(StatusCount(*window, u"2xx"_s), 3.0);
    }

    void aClickOnAStatusBarAsksForItsFilter_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("problem"); // -1: none
        // Successes and pages not yet fetched are no problem to filter for, so a click there must
        // ask for nothing. 4xx and 5xx share one filter.
        QTest::newRow("2xx") << u"2xx"_s << -1;
        QTest::newRow("3xx") << u"3xx"_s << int(SummaryWindow::Problem::Redirects);
        QTest::newRow("4xx") << u"4xx"_s << int(SummaryWindow::Problem::Broken);
        QTest::newRow("5xx") << u"5xx"_s << int(SummaryWindow::Problem::Broken);
        QTest::newRow("no answer") << u"No answer"_s << int(SummaryWindow::Problem::NoAnswer);
        QTest::newRow("not yet fetched") << u"Not yet fetched"_s << -1;
    }

    void aClickOnAStatusBarAsksForItsFilter()
    {
        QFETCH(QString, bar);
        QFETCH(int, problem);
        ProgramFixture program;
        SummaryWindow* window = OpenMixedSummary(program);
        QVERIFY(window);
        QSignalSpy asked(window, &SummaryWindow::filterRequested);

        QChartView* view = StatusChart(*window);
        const int at = StatusBar(*window, bar);
        QVERIFY(at >= 0);
        // A bar runs from 0 to its count along x and is centred on its category index along y, so
        // half the count hits its middle: 1.5 for the three successes, 0.5 for a single record.
        const QPointF middle =
            view->chart()->mapToPosition(QPointF(StatusCount(*window, bar) / 2, at), view->chart()->series().value(0));
        // A graphics view receives its mouse events through the viewport, so the click goes there.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(middle));

        QCOMPARE(asked.size(), problem < 0 ? 0 : 1);
        if (problem >= 0)
            QCOMPARE(int(asked.front().front().value<SummaryWindow::Problem>()), problem);
        // The URL list shows the records with that problem at once.
        QCOMPARE(program.Document().IsFilterUsed(), problem >= 0);
        if (problem >= 0) {
            // Indexed by the value of SummaryWindow::Problem, so the entries must stay in that
            // enum's order.
            const RecordProblem shown[] = {RecordProblem::Broken, RecordProblem::NoAnswer, RecordProblem::Redirects};
            QCOMPARE(int(program.Document().GetFilter().m_problem), int(shown[problem]));
        }
    }
};

QTEST_MAIN(SummaryWindowTest)
#include "SummaryWindowTest.moc"
