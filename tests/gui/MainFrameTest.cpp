/*
 * Runs the whole program and checks what its main window shows and does: title, panes, menus,
 * command enabling, prompts and stored placement. Each test builds its own ProgramFixture and
 * needs Start to succeed before it touches the frame, so no test depends on another. A test
 * changes the document through the fixture, acts through commands, keys or widgets, and then
 * compares the frame, its views, the settings or the recorded questions. Answers to prompts are
 * scripted before the command that asks for them, and status panes are read after an idle update.
 */
#include "support/DialogTestSupport.h"
#include "support/ProgramFixture.h"

#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/SearchTreeModel.h"
#include "views/URLTreeModel.h"
#include "widgets/StatusBarPanes.h"
#include "widgets/UserGuide.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

// Start-up, the main window's parts, placement, pane cycling and the commands the frame owns.
class MainFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInAnEmptyProgramDirectory()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        // The directory and the file name are joined with nothing in between, so the directory
        // string has to end with a separator.
        for (const char* name : {"SearchList.csv", "URLList.csv", "schema.ini"})
            QVERIFY2(QFile::exists(QString::fromStdString(program.ProgramDirectory()) + QLatin1String(name)), name);
        CMainFrame& frame = program.Frame();
        QCOMPARE(frame.Document().GetActiveSearch(), nullptr);
        QCOMPARE(frame.windowTitle(), QStringLiteral("Brenvale"));
        // No stored placement yet: large enough for every column, centred on the screen.
        QCOMPARE(frame.geometry(), CMainFrame::FirstStartGeometry(frame.screen()->availableGeometry()));
        // value(0) gives 0 when the splitter holds no widget, so a missing pane fails the
        // comparison instead of stopping the program.
        QCOMPARE(frame.OuterSplitter()->sizes().value(0), 250);
        QCOMPARE(frame.InnerSplitter()->sizes().value(0), 200);
        QCOMPARE(frame.ActiveView(), frame.SearchTree());
        program.Screenshot(QStringLiteral("brenvale-empty"));
    }

    void menusAndToolbar()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        QMenuBar* bar = program.Frame().menuBar();
        QStringList titles;
        for (QAction* menu : bar->actions())
            titles << menu->text();
        QCOMPARE(titles, QStringList({QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Search"),
                                      QStringLiteral("&Tools"), QStringLiteral("&Help")}));
        const QList<QAction*> tools = program.Frame().ToolBar()->actions();
        // The 16 entries include separators. With the 11 buttons counted below, that leaves 5
        // separators.
        QCOMPARE(tools.size(), 16);
        int buttons = 0;
        for (QAction* action : tools) {
            // Separators carry no icon and must be left out before the icon is checked.
            if (!action->isSeparator()) {
                ++buttons;
                QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
            }
        }
        QCOMPARE(buttons, 11);
        CommandActions& actions = program.Frame().Actions();
        // The two tips differ on purpose: the status bar gets the plain prompt, the tool tip also
        // names the shortcut key.
        QCOMPARE(actions.Action(Command::Start)->statusTip(), QStringLiteral("Start the search"));
        QCOMPARE(actions.Action(Command::Start)->toolTip(), QStringLiteral("Start search (F5)"));
    }

    // Help holds the guide, where people look for it, and F1 opens it from anywhere in the window.
    void helpMenuAndF1OpenTheUserGuide()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        QMenu* help = frame.menuBar()->findChild<QMenu*>(QStringLiteral("menuHelp"));
        // findChild returns null when no menu has this object name, so the test has to stop here
        // before help is used.
        QVERIFY(help);
        QStringList entries;
        // Separators are written down as "-", so the single comparison below covers the order and
        // the grouping as well as the texts.
        for (QAction* action : help->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries, QStringList({QStringLiteral("Brenvale User &Guide\tF1"), QStringLiteral("-"),
                                       QStringLiteral("&About Brenvale...")}));
        // popup returns at once, unlike exec, so the menu is still open when the next line takes
        // its picture.
        help->popup(frame.mapToGlobal(QPoint(0, 0)));
        QVERIFY(SaveScreenshot(help, QStringLiteral("brenvale-help-menu")));
        help->close();

        // Has to exist before F1 is sent, since its list is what the URLs opened from here on are
        // checked against.
        OpenedUrls opened;
        frame.activateWindow();
        frame.URLList()->setFocus();
        // The key goes to the widget with the focus, not to the frame, which shows that F1 works
        // from inside a view. The window is activated and the focus set first, because focusWidget
        // may otherwise return null.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(opened.urls, QList<QUrl>{UserGuideUrl()});
        frame.Actions().Action(Command::UserGuide)->trigger();
        // The list keeps the URL opened by F1, so the second way of opening the guide brings it to
        // 2.
        QCOMPARE(opened.urls.size(), 2);
    }

    void commandEnablingWithoutAndWithASearch()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CommandActions& actions = program.Frame().Actions();
        // No active search: Clear, Delete and the crawl commands are off; the toolbar switches on.
        for (Command id : {Command::Start, Command::Clear, Command::DeleteSearch, Command::Pause, Command::Stop})
            QVERIFY2(!actions.Query(id).enabled, qPrintable(QString::number(int(id))));
        QVERIFY(actions.Query(Command::ViewToolbar).enabled);
        QVERIFY(actions.Query(Command::ViewToolbar).checked);
        QVERIFY(actions.Query(Command::SaveAll).enabled);
        // The dialogs that need no search open; those about a search do not.
        for (Command id : {Command::NewSearch, Command::Settings, Command::EditFilter, Command::About})
            QVERIFY2(actions.Query(id).enabled, qPrintable(QString::number(int(id))));
        for (Command id : {Command::SearchProperties, Command::ExportCurrent, Command::ExportAll})
            QVERIFY2(!actions.Query(id).enabled, qPrintable(QString::number(int(id))));

        // The new search is active at once: Delete comes on with it, while Clear stays off until
        // the search holds a record.
        CQueryItem& search = program.AddSearch("First");
        QVERIFY(!actions.Query(Command::Clear).enabled); // no results yet
        QVERIFY(actions.Query(Command::DeleteSearch).enabled);
        program.AddRecord(search, "http://example.com/");
        QVERIFY(actions.Query(Command::Clear).enabled);
        // A disabled command does not run, whichever way it is issued.
        QVERIFY(!actions.Execute(Command::Stop));
    }

    void statusPanesShowTheActiveSearch()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Counts");
        // The root is Done and its child is still Waiting, so the panes must count 2 pages as
        // selected but only 1 of 2 as visited.
        CURLItem& root = program.AddRecord(search, "http://example.com/", nullptr, URLState::Done, 2000);
        program.AddRecord(search, "http://example.com/a", &root, URLState::Waiting, 1000);
        search.StartTime = 1000;
        // 25 hours and 61 seconds is one day plus 01:01:01. The pane is expected to show 01:01:01,
        // so whole days drop out of the elapsed time.
        search.EndTime = 1000 + 25 * 3600 + 61;
        // Brings the panes and the title up to date before they are read, without waiting for the
        // event loop to become idle.
        program.Frame().RunIdleUpdate();
        StatusBarPanes* panes = program.Frame().StatusPanes();
        QCOMPARE(panes->MessageText(), QStringLiteral("Ready"));
        QCOMPARE(panes->PaneText(StatusBarPanes::PagesSelected), QStringLiteral("Pages selected: 2 of 2"));
        QCOMPARE(panes->PaneText(StatusBarPanes::PagesVisited), QStringLiteral("Pages visited: 1 of 2"));
        QCOMPARE(panes->PaneText(StatusBarPanes::Downloaded), QStringLiteral("Downloaded Kbytes: 2"));
        QCOMPARE(panes->PaneText(StatusBarPanes::Elapsed), QStringLiteral("Elapsed time: 01:01:01"));
        QCOMPARE(program.Frame().windowTitle(), QStringLiteral("Counts - Brenvale"));
    }

    // Loads 150000 records so that the counter panes need long texts, then checks that pane 0
    // still has room for "Ready" and for each command prompt in turn.
    void statusPaneZeroShowsItsWholeTextAtTheDefaultSize()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        // The stored placement's default width; a first start on a wide screen opens wider.
        frame.resize(800, 600);
        QCOMPARE(frame.width(), 800);
        CQueryItem& big = program.AddSearch("Big");
        // The records go straight into the search's list, so the document and the views are told
        // once after the loop instead of 150000 times.
        for (int i = 0; i < 150000; ++i) {
            auto record = std::make_unique<CURLItem>();
            record->ID = i;
            record->URL = "http://host.example/page/" + std::to_string(i);
            record->State = URLState::Done;
            record->Length = 100000;
            big.URLItems.push_back(std::move(record));
        }
        program.Document().SetActiveSearch(&big);
        program.Document().UpdateAllViews(nullptr, Hint::ActiveSearchChanged);
        frame.RunIdleUpdate();
        StatusBarPanes* panes = frame.StatusPanes();
        QCOMPARE(panes->PaneText(StatusBarPanes::PagesSelected), QStringLiteral("Pages selected: 150000 of 150000"));
        auto* messageLabel = Child<QLabel>(panes, "paneText0");
        // Tells whether pane 0 can show the text in full, for two cases. With no temporary message
        // the label itself must be visible and wide enough. While a message is up, QStatusBar
        // hides its ordinary widgets and paints the text itself, so the label's width says nothing
        // and the free space has to be measured instead.
        const auto wholeTextShown = [&](const QString& text) {
            QApplication::processEvents(); // the bar lays its panes out again
            const QFontMetrics metrics(messageLabel->font());
            const int needed = metrics.horizontalAdvance(text);
            if (panes->currentMessage().isEmpty())
                return messageLabel->isVisible() && messageLabel->width() >= needed;
            // A prompt is drawn from the bar's left edge to the first counter pane.
            const int room = Child<QWidget>(panes, "pane61205")->x() - 2 - 6;
            // With the first counter pane at x = 400, for example, a prompt may be at most 400 - 2
            // - 6 = 392 pixels wide.
            return room >= needed;
        };
        QVERIFY(wholeTextShown(QStringLiteral("Ready")));
        QVERIFY(SaveScreenshot(&frame, QStringLiteral("status-bar-150000-records")));

        // Every command's prompt, as the menus and the toolbar show them.
        for (QAction* action : frame.findChildren<QAction*>()) {
            const QString prompt = action->statusTip();
            // An action without a status tip puts no prompt in the bar, so there is nothing to
            // measure.
            if (prompt.isEmpty())
                continue;
            // Shown without a timeout, so the message stays until the next one replaces it and
            // cannot vanish while it is being measured.
            panes->showMessage(prompt);
            QVERIFY2(wholeTextShown(prompt), qPrintable(prompt));
            if (prompt == QStringLiteral("Display URL filter dialog box"))
                QVERIFY(SaveScreenshot(&frame, QStringLiteral("status-bar-prompt-150000-records")));
        }
        // While a message is set, wholeTextShown measures the painted prompt, so it must be
        // cleared for the last check to look at the label again.
        panes->clearMessage();
        // The counters come back to their widths when pane 0 no longer needs the room.
        QApplication::processEvents();
        QVERIFY(wholeTextShown(QStringLiteral("Ready")));
        for (const char* counter : {"pane61205", "pane61206", "pane61207", "pane61214"})
            QVERIFY2(Child<QWidget>(panes, counter)->width() >= 100, counter);
    }

    void clearAsksAndOnlyYesClears()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("To clear");
        program.AddRecord(search, "http://example.com/");
        // Adding the search and the record may have marked the document as modified. Resetting the
        // flag makes the check at the end speak for Clear alone.
        program.Document().SetModifiedFlag(false);
        CommandActions& actions = program.Frame().Actions();
        for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
            program.Prompts().Script(answer);
            // Execute returns true although the user declines: the result says that the command
            // ran, not that anything was cleared.
            QVERIFY(actions.Execute(Command::Clear));
            QCOMPARE(search.URLItems.size(), size_t(1));
        }
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(actions.Execute(Command::Clear));
        QVERIFY(search.URLItems.empty());
        QVERIFY(program.Document().IsModified());
        // Clear removes the results but not the search, which stays active and selected in the
        // tree.
        QCOMPARE(program.Document().GetActiveSearch(), &search);
        QCOMPARE(program.Frame().SearchTree()->SelectedSearch(), &search);
        QCOMPARE(program.Frame().URLList()->ItemCount(), 0);
        const auto questions = program.Prompts().Questions();
        // One question for each run: No, Cancel and Yes.
        QCOMPARE(questions.size(), size_t(3));
        QCOMPARE(questions[0].text, std::string("Are you sure you want to delete all search results?"));
    }

    // The URL list is made the active view first, to show that Delete still removes the active
    // search and does not act on the URL list.
    void deleteFromTheMenuActsOnTheSearchTree()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        program.AddSearch("Alpha");
        CQueryItem& beta = program.AddSearch("Beta");
        CMainFrame& frame = program.Frame();
        frame.SetActiveView(frame.URLList());
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(frame.Actions().Execute(Command::DeleteSearch));
        QCOMPARE(frame.Document().GetSearchList().size(), size_t(1));
        CQueryItem* left = frame.Document().GetActiveSearch();
        // After the delete, beta serves only as an address to compare with and is never read,
        // since its object may be gone. The remaining search must have become the active one.
        QVERIFY(left && left != &beta);
        QCOMPARE(left->Name, std::string("Alpha"));

        // The last search goes with everything the URL views showed.
        program.AddRecord(*left, "http://example.com/");
        QCOMPARE(frame.URLList()->ItemCount(), 1);
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(frame.Actions().Execute(Command::DeleteSearch));
        QVERIFY(frame.Document().GetSearchList().empty());
        QCOMPARE(frame.Document().GetActiveSearch(), nullptr);
        QCOMPARE(frame.SearchTree()->Model()->rowCount(), 0);
        QCOMPARE(frame.URLList()->ItemCount(), 0);
        QCOMPARE(frame.URLTree()->Model()->rowCount(), 0);
        QVERIFY(!frame.Actions().Query(Command::DeleteSearch).enabled);
    }

    // Saves two searches, closes the frame and loads the file again in the same program, to show
    // that the stored name and not the order of the list decides which search is selected.
    void storedSearchesComeBackWithTheLastActiveSelected()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        CQueryItem& first = program.AddSearch("Kept first");
        program.AddRecord(first, "http://example.com/");
        program.AddRecord(first, "http://example.com/more", first.URLItems.front().get());
        program.AddSearch("Kept second");
        QTreeView* searches = frame.SearchTree()->Tree();
        // "Kept second" was added last, so the first row is selected through the tree to make the
        // active search differ from the newest one. The next line checks that the selection
        // reached the document.
        searches->setCurrentIndex(frame.SearchTree()->Model()->index(0));
        QCOMPARE(frame.Document().GetActiveSearch(), &first);
        QVERIFY(frame.Actions().Execute(Command::SaveAll));
        QVERIFY(program.Close()); // saved, so nothing to ask; stores "Last Active Search"
        QVERIFY(program.Prompts().Questions().empty());

        frame.show();
        QVERIFY(program.App().OpenDocument(program.ProgramDirectory() + "SearchList.csv"));
        // Loading may replace the search objects, so the reference first is not used from here on
        // and the search is recognised by its name.
        CQueryItem* active = frame.Document().GetActiveSearch();
        QVERIFY(active);
        QCOMPARE(active->Name, std::string("Kept first"));
        QCOMPARE(frame.SearchTree()->SelectedSearch(), active);
        QCOMPARE(frame.URLList()->ItemCount(), 2);
        // The second record has the first as its parent, so the flat list shows 2 items while the
        // tree has 1 top-level row.
        QCOMPARE(frame.URLTree()->Model()->rowCount(), 1);
    }

    void aMaximizedWindowComesBackMaximizedOverItsNormalRectangle()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        frame.setGeometry(40, 50, 600, 400);
        // Stores the normal rectangle. The second close, made while maximized, must leave these
        // numbers alone.
        QVERIFY(program.Close());
        frame.show();
        frame.showMaximized();
        // The window system may change the state some time after the call, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(frame.isMaximized());
        QVERIFY(program.Close()); // a maximized window keeps the rectangle stored last
        SettingsStore& settings = program.App().Settings();
        QCOMPARE(settings.Get(Settings::Maximized), 1);
        QCOMPARE(settings.Get(Settings::WindowLeft), 40);
        // The stored right edge is left plus width, 40 + 600 = 640. That is one more than
        // QRect::right() would give.
        QCOMPARE(settings.Get(Settings::WindowRight), 640);

        // Takes the maximized state off the hidden window, so that finding it maximized after show
        // can only come from the stored setting.
        frame.setWindowState(Qt::WindowNoState);
        frame.show();
        QTRY_VERIFY(frame.isMaximized());
        QCOMPARE(frame.normalGeometry(), QRect(40, 50, 600, 400));
    }

    void tabCyclesThePanes()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        frame.activateWindow();
        frame.SearchTree()->setFocus();
        QCOMPARE(frame.ActiveView(), frame.SearchTree());
        // Starts with the pane after the search tree and ends on the search tree, so this loop
        // leaves the focus where the backward loop has to begin.
        const QList<QWidget*> forward{frame.URLList(), frame.URLTree(), frame.SearchTree()};
        for (QWidget* expected : forward) {
            // The focus widget is asked for again on each pass, because the previous key has moved
            // the focus to another pane.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(frame.ActiveView(), expected);
        }
        const QList<QWidget*> backward{frame.URLTree(), frame.URLList(), frame.SearchTree()};
        for (QWidget* expected : backward) {
            // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier still set,
            // so sending Key_Tab would not match a real key press.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(frame.ActiveView(), expected);
        }
    }

    void placementIsStoredAndRestored()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        frame.setGeometry(50, 60, 700, 500);
        // The two sizes need not add up to the splitter's real size. Only the first pane is
        // checked later, so the second is left to take up the difference.
        frame.OuterSplitter()->setSizes({180, 200});
        frame.InnerSplitter()->setSizes({150, 400});
        QVERIFY(program.Close());
        SettingsStore& settings = program.App().Settings();
        QCOMPARE(settings.Get(Settings::WindowLeft), 50);
        // Top plus height, 60 + 500 = 560, so the bottom edge is exclusive like the right one.
        QCOMPARE(settings.Get(Settings::WindowBottom), 560);
        QCOMPARE(settings.Get(Settings::LeftPaneHeight), 180);
        // Despite its name this setting holds a size in pixels: the first pane of the inner
        // splitter. LeftPaneHeight holds that of the outer one.
        QCOMPARE(settings.Get(Settings::LeftPaneWeight), 150);

        // Shown again, the window comes back where it was.
        frame.show();
        // Splitter sizes are settled by layout when the window appears, so the geometry is read
        // only after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.geometry(), QRect(50, 60, 700, 500));
        QCOMPARE(frame.OuterSplitter()->sizes().value(0), 180);
        QCOMPARE(frame.InnerSplitter()->sizes().value(0), 150);
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included after it, or its meta-object code would be missing.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
