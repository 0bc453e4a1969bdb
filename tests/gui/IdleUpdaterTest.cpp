#include "support/ProgramFixture.h"

#include "TestSite.h"
#include "platform/CommandIds.h"
#include "platform/ui/CommandActions.h"
#include "platform/ui/IdleUpdater.h"
#include "records/CURLItem.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListView.h"
#include "widgets/StatusBarPanes.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QtTest>
#include <functional>

namespace
{

// Runs the event loop as the program does, sleeping while nothing happens, until done() holds;
// false on timeout. (QTest::qWait never lets the loop sleep, so the loop never goes idle in it.)
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// The toolbar, the status panes and the caption follow every kind of change once the event loop
// goes idle, and a program with nothing to do does not wake.
class IdleUpdaterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anIdleProgramDoesNotWake()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        CQueryItem& search = program.AddSearch("Quiet");
        program.AddRecord(search, "http://example.com/", nullptr, URLState::Done, 2048);
        QVERIFY(RunLoopUntil([&] { return !frame.IdleRefresh().IsPending(); }));
        RunLoopFor(300); // a refresh held back by the gap between refreshes has run

        int wakes = 0;
        const QMetaObject::Connection counting = connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [&] { ++wakes; });
        const int refreshes = frame.IdleRefresh().RefreshCount();
        RunLoopFor(1000);
        disconnect(counting);
        qInfo("idle for 1 s: the event loop went to sleep %d times, %d refreshes", wakes,
              frame.IdleRefresh().RefreshCount() - refreshes);
        QCOMPARE(frame.IdleRefresh().RefreshCount(), refreshes);
        // Once to sleep, and perhaps once more when the test's own timer ends the wait.
        QVERIFY2(wakes <= 3, "an idle program must not keep waking");
        QCOMPARE(frame.StatusPanes()->PaneText(StatusBarPanes::Downloaded), QStringLiteral("Downloaded Kbytes: 2"));
    }

    void eachKindOfChangeIsShown()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        StatusBarPanes& panes = *frame.StatusPanes();
        const auto enabled = [&frame](Command id) { return frame.Actions().Action(id)->isEnabled(); };
        const auto checked = [&frame](Command id) { return frame.Actions().Action(id)->isChecked(); };
        const auto pane = [&panes](StatusBarPanes::Pane id) { return panes.PaneText(id); };
        QVERIFY(RunLoopUntil([&] { return !frame.IdleRefresh().IsPending(); }));
        QVERIFY(!enabled(Command::Start));

        // The document: a new search becomes active; records arrive.
        CQueryItem& search = program.AddSearch("Garden");
        QVERIFY(RunLoopUntil([&] { return enabled(Command::Start); }));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Garden - Brenvale"));
        QVERIFY(!enabled(Command::Clear));
        CURLItem& home = program.AddRecord(search, "http://example.com/", nullptr, URLState::Done, 4096);
        program.AddRecord(search, "http://example.com/b", &home, URLState::Waiting, 0);
        QVERIFY(RunLoopUntil([&] { return pane(StatusBarPanes::PagesVisited) == u"Pages visited: 1 of 2"; }));
        QCOMPARE(pane(StatusBarPanes::PagesSelected), QStringLiteral("Pages selected: 2 of 2"));
        QCOMPARE(pane(StatusBarPanes::Downloaded), QStringLiteral("Downloaded Kbytes: 4"));
        QVERIFY(enabled(Command::Clear));

        // The focus moves to the URL list, whose selection is then changed from code.
        frame.activateWindow();
        frame.URLList()->setFocus();
        QVERIFY(RunLoopUntil([&] { return frame.ActiveView() == frame.URLList() && enabled(Command::SelectAll); }));
        QVERIFY(!enabled(Command::CopyLink));
        frame.URLList()->selectionModel()->select(frame.URLList()->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(RunLoopUntil([&] { return enabled(Command::CopyLink); }));
        // The search tree takes the focus: it has no record to copy.
        frame.SearchTree()->setFocus();
        QVERIFY(RunLoopUntil([&] { return !enabled(Command::CopyLink); }));
        frame.URLList()->setFocus();
        QVERIFY(RunLoopUntil([&] { return enabled(Command::CopyLink); }));

        // The toolbar hidden other than by its command, and a command run from code.
        frame.ToolBar()->hide();
        QVERIFY(RunLoopUntil([&] { return !checked(Command::ViewToolbar); }));
        QVERIFY(frame.Actions().Execute(Command::ViewStatusBar));
        QVERIFY(RunLoopUntil([&] { return !checked(Command::ViewStatusBar); }));
        QVERIFY(frame.Actions().Execute(Command::ViewStatusBar));

        // A rename, told by its hint, renames the caption.
        search.Name = "Orchard";
        CUpdateHint renamed{program.Document().FindSearch(&search)};
        program.Document().UpdateAllViews(nullptr, Hint::SearchChanged, &renamed);
        QVERIFY(RunLoopUntil([&] { return frame.windowTitle() == u"Orchard - Brenvale"; }));

        // Clearing the results, from the document.
        program.Document().ClearSearchResults(search);
        QVERIFY(RunLoopUntil([&] { return pane(StatusBarPanes::PagesVisited) == u"Pages visited: 0 of 0"; }));
        QVERIFY(!enabled(Command::Clear));
    }

    void paneZeroCatchesUpAfterAPrompt()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        StatusBarPanes& panes = *frame.StatusPanes();
        QVERIFY(RunLoopUntil([&] { return !frame.IdleRefresh().IsPending(); }));
        // A menu prompt covers pane 0 while the crawl's state changes: the refresh leaves pane 0
        // alone, and shows the new state once the prompt has gone.
        panes.showMessage(QStringLiteral("Start the search"));
        frame.SetCrawlStatusSource([] { return CrawlStatus{true, true, false}; });
        QVERIFY(RunLoopUntil([&] { return !frame.IdleRefresh().IsPending(); }));
        QCOMPARE(panes.currentMessage(), QStringLiteral("Start the search"));
        panes.clearMessage();
        QVERIFY(RunLoopUntil([&] { return panes.MessageText() == u"Paused search"; }));
    }

    void aCrawlsReportsAreShownWithoutInput()
    {
        TestSite site;
        site.Add("/", "<title>Home</title><a href='/a'>A</a><a href='/b'>B</a><a href='/slow'>Slow</a>");
        site.Add("/a", "<title>A</title>");
        site.Add("/b", "<title>B</title>");
        site.Add("/slow", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, std::chrono::seconds(5)});
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        const auto enabled = [&frame](Command id) { return frame.Actions().Action(id)->isEnabled(); };
        const auto* progress = frame.findChild<QLabel*>(QStringLiteral("crawlProgressPane"));
        QVERIFY(progress);
        program.AddSearch("Reports", site.Url("/"));
        QVERIFY(frame.Actions().Execute(Command::Start));

        // The fast pages are counted while the slow one still loads.
        QVERIFY(RunLoopUntil(
            [&] { return frame.StatusPanes()->PaneText(StatusBarPanes::PagesVisited) == u"Pages visited: 3 of 4"; },
            10000));
        QVERIFY(frame.Crawl().crawling);
        QVERIFY(RunLoopUntil([&] { return progress->isVisible() && progress->text().contains(u"Done: 3"); }));
        QVERIFY(enabled(Command::Stop));
        QVERIFY(!enabled(Command::Start));

        QVERIFY(frame.Actions().Execute(Command::Stop));
        QVERIFY(RunLoopUntil([&] { return !frame.Crawl().crawling && enabled(Command::Start); }, 10000));
        QVERIFY(RunLoopUntil([&] { return !progress->isVisible(); }));
        // What came of it, and the bytes received for it, replace the state message without a
        // refresh asked for.
        QVERIFY(RunLoopUntil([&] {
            return frame.StatusPanes()->MessageText().startsWith(
                u"Done: 3 pages, 0 broken links, 0 without an answer, 1 waiting for the next Start; ");
        }));
    }
};

QTEST_MAIN(IdleUpdaterTest)
#include "IdleUpdaterTest.moc"
