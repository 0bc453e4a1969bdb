/*
 * Starts the program afresh in each test, drives its main frame by commands, dialogs and view
 * updates, and reads the outcome back from the list's model and the frame's widgets. Records are
 * changed directly in the search, so a view update has to follow before the list can be compared.
 * Steps for a modal dialog and scripted prompt answers are set up before the command that needs
 * them, because the command does not return until the dialog has closed. The filter and the sort
 * order carry over from one step of a test to the next, and later expected rows depend on them.
 */
#include "support/DialogTestSupport.h"
#include "support/ProgramFixture.h"
#include "support/URLListSteps.h"

#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "store/RecordProblem.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/URLListModel.h"
#include "widgets/StatusBarPanes.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWizard>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace URLListSteps;

// The URL list as a report: broken links and their export, the crawl's progress, the first window,
// and the list's speed on 100,000 records.
class URLListReportsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one filter from the dialog through live changes to the exported file. Three of six
    // records are broken, one of them also marked deleted, so the list and the export must differ
    // by exactly that row.
    void brokenLinksOnlyAndTheirExport()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = SearchOf(program, 6);
        // The position in URLItems matches the page number in the address: position 2 is p2, 4 is
        // p4 and 5 is p5. Position 5 is also marked deleted.
        auto at = search.URLItems.begin();
        (*std::next(at, 2))->Code = URLCode::NameNotResolved;
        (*std::next(at, 4))->Code = URLCode::Timeout;
        (*std::next(at, 5))->Code = URLCode::CannotConnect;
        (*std::next(at, 5))->Deleted = 1;
        CMainFrame& frame = program.Frame();
        SettingsStore& settings = program.App().Settings();
        settings.Set(Settings::ShownProblem, int(RecordProblem::NoAnswer));
        // With hiding off, the deleted p5 still appears in the list. That is what lets the export
        // check below show that the export applies a rule of its own.
        settings.Set(Settings::HideDeletedURL, 0);
        // The step is registered before Execute, which blocks while the dialog is open. It changes
        // nothing in the dialog: it checks that the stored problem is preselected, then accepts it
        // so that the filter takes effect.
        WhenModal([](QWidget* dialog) {
            QCOMPARE(Child<QComboBox>(dialog, "problemCombo")->currentIndex(), int(RecordProblem::NoAnswer));
            qobject_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(frame.Actions().Execute(Command::EditFilter));
        CURLListView* list = frame.URLList();
        // The tester listens to the model's signals from here on and reports inconsistent row
        // changes as test failures. It has to live through the updates below, and being declared
        // after the fixture it is destroyed before the program is.
        QAbstractItemModelTester tester(list->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnURL),
                 QStringList({u"http://example.com/p2"_s, u"http://example.com/p4"_s, u"http://example.com/p5"_s}));
        program.Screenshot(u"brenvale-broken-links"_s);

        // During a crawl a page that fails joins the report as it is fetched, in list order.
        CURLItem* late = std::next(at, 3)->get();
        late->Code = URLCode::Timeout;
        // The hint names the one record that changed, so this exercises the list's handling of a
        // single row rather than a full rebuild.
        CUpdateHint changed = HintOf(search, late);
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnURL),
                 QStringList({u"http://example.com/p2"_s, u"http://example.com/p3"_s, u"http://example.com/p4"_s,
                              u"http://example.com/p5"_s}));
        late->Code = URLCode::Ok; // fetched again, successfully
        // The same hint serves again although it was made while the code was still Timeout. The
        // row can leave the list only if the filter judges the record as it is now.
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        QCOMPARE(list->ItemCount(), 3);

        // The export writes what the list shows, in its order, leaving out deleted-marked rows.
        list->header()->setSortIndicator(URLListModel::ColumnURL, Qt::DescendingOrder);
        const std::string file = program.ProgramDirectory() + "broken.txt";
        // The wizard's first page is left as it stands. next() comes before the file name is
        // filled in, and Finish comes last because it ends the wizard and lets Execute return.
        WhenModal([&file](QWidget* wizard) {
            auto* sheet = qobject_cast<QWizard*>(wizard);
            QVERIFY(sheet);
            sheet->next();
            SetBoxText(Child<QLineEdit>(wizard, "fileNameEdit"), QString::fromStdString(file));
            sheet->button(QWizard::FinishButton)->click();
        });
        program.Prompts().Script(PromptAnswer::No); // no opening of the file afterwards
        QVERIFY(frame.Actions().Execute(Command::ExportShown));
        // Descending order puts p5, p4 and p2 in the list, and the deleted p5 is dropped, which
        // leaves p4 and then p2. Each line has five quoted fields, written even when empty, and
        // ends in CR LF.
        QCOMPARE(ReadFileText(file), std::string("\"http://example.com/p4\",\"\",\"\",\"\",\"\"\r\n"
                                                 "\"http://example.com/p2\",\"\",\"\",\"\",\"\"\r\n"));
    }

    // What a site audit reads: the fetch's columns come from the header's menu, and the filter
    // shows one kind of problem, following the records as a crawl changes them.
    void auditColumnsFromTheHeaderMenuAndProblemsFromTheFilter()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = SearchOf(program, 4);
        // Three fetches for four records, so the fourth stays unfetched. The values are chosen to
        // tell cases apart: a size of 0 against no size at all, and times whose order as text
        // differs from their order as numbers.
        const struct {
            int length;
            const char* type;
            int ms;
            const char* title;
        } fetched[] = {
            {5000, "text/html", 1200, "Home"},
            {800, "text/html", 85, "Same"},
            {0, "image/png", 300, ""},
        };
        // The loop advances this iterator once per fetch, so afterwards it points at the fourth
        // record, p3, which is then set to Waiting.
        auto at = search.URLItems.begin();
        for (const auto& f : fetched) {
            CURLItem& record = **at++;
            record.Status = 200;
            record.Length = f.length;
            record.ContentType = f.type;
            record.ResponseMs = f.ms;
            record.Fetched = "2026-12-18T04:40:10Z";
            record.Title = f.title;
        }
        (*at)->State = URLState::Waiting; // p3: not fetched yet
        CMainFrame& frame = program.Frame();
        // The records were filled in behind the program's back, so the views are told to rebuild
        // before anything is read from the list.
        program.Document().UpdateAllViews(nullptr, Hint::ListRebuild);
        CURLListView* list = frame.URLList();
        QAbstractItemModelTester tester(list->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QHeaderView* header = list->header();

        // Hidden at first; each one shown through the header's menu.
        const QStringList titles{u"Depth"_s, u"Size"_s, u"Type"_s, u"Time (ms)"_s, u"Fetched"_s};
        for (int i = 0; i < titles.size(); ++i) {
            // The titles above must stand in the same order as HiddenAtFirst, since both are read
            // with the same index.
            const int column = URLListModel::HiddenAtFirst[i];
            QCOMPARE(list->Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), titles[i]);
            QVERIFY(header->isSectionHidden(column));
            bool offered = false;
            // The timer fires inside the menu's own event loop, while the signal emitted below is
            // still being handled. That is why the flag can be captured by reference, and why it
            // can be checked straight after the emit.
            QTimer::singleShot(0, [&offered, title = titles[i]] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction* action : menu->actions()) {
                    // An entry that is already checked does not count as offered, because
                    // triggering it would hide the column instead of showing it.
                    if (action->text() == title && !action->isChecked()) {
                        offered = true;
                        action->trigger();
                    }
                }
                // Closing the menu ends its event loop, so that the emit below can return.
                menu->close();
            });
            // The signal is emitted directly in place of a right click, so the test does not
            // depend on how the platform delivers context menu events.
            Q_EMIT header->customContextMenuRequested(QPoint(5, 5));
            QVERIFY(offered);
            QVERIFY(!header->isSectionHidden(column));
        }
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnDepth), QStringList({u"0"_s, u"1"_s, u"1"_s, u"1"_s}));
        // The fetched p2 has length 0 and shows "0", while the unfetched p3 shows an empty cell,
        // so an empty page can be told from one not fetched yet.
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnSize), QStringList({u"5000"_s, u"800"_s, u"0"_s, u""_s}));
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnType),
                 QStringList({u"text/html"_s, u"text/html"_s, u"image/png"_s, u""_s}));
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnFetched).at(0), u"2026-12-18T04:40:10Z"_s);
        // Times sort as numbers, the record not fetched first.
        ClickHeader(header, URLListModel::ColumnTime);
        // Compared as text, 1200 would come before 300 and 85. This order stays in force for the
        // rest of the test.
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnTime), QStringList({u""_s, u"85"_s, u"300"_s, u"1200"_s}));
        program.Screenshot(u"brenvale-audit-columns"_s);

        // Duplicate titles: none yet.
        WhenModal([](QWidget* dialog) {
            Child<QComboBox>(dialog, "problemCombo")->setCurrentIndex(int(RecordProblem::DuplicateTitle));
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QVERIFY(frame.Actions().Execute(Command::EditFilter));
        // The choice made in the dialog must also reach the settings, not just the list on screen.
        QCOMPARE(program.App().Settings().Get(Settings::ShownProblem), int(RecordProblem::DuplicateTitle));
        QCOMPARE(list->ItemCount(), 0);
        // A page fetched during the crawl takes the title of another: both join the list.
        CURLItem* late = std::next(search.URLItems.begin(), 3)->get();
        late->State = URLState::Done;
        late->Status = 200;
        late->ContentType = "text/html";
        late->Fetched = "2026-12-18T04:40:11Z";
        late->ResponseMs = 40;
        // The title equals that of p1, which the loop above named "Same".
        late->Title = "Same";
        CUpdateHint changed = HintOf(search, late);
        // The hint names p3 alone, yet p1 has to appear too: a change to one record can turn
        // another, unchanged one into a duplicate.
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        // The list is still sorted by time, so p3 with 40 ms comes before p1 with 85 ms.
        QCOMPARE(Column(*list->Model(), URLListModel::ColumnURL),
                 QStringList({u"http://example.com/p3"_s, u"http://example.com/p1"_s}));
    }

    // The pane is brought up to date by the idle update, so RunIdleUpdate is called before each
    // check. Without a crawl the pane has to be hidden.
    void progressPaneDuringACrawlOnly()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        auto* pane = frame.StatusPanes()->findChild<QLabel*>(u"crawlProgressPane"_s);
        QVERIFY(pane);
        frame.RunIdleUpdate();
        // isHidden() tells whether the pane itself was hidden, whatever the state of the windows
        // around it, which isVisible() would mix in.
        QVERIFY(pane->isHidden());
        frame.SetCrawlStatusSource([] {
            // Only the crawling flag is set. The counts keep their defaults, so the pane must show
            // zeros rather than leave them out.
            CrawlStatus status;
            status.crawling = true;
            return status;
        });
        frame.RunIdleUpdate();
        QVERIFY(!pane->isHidden());
        QCOMPARE(pane->text(), u"Waiting: 0  Done: 0  Failed: 0  0.0 pages/s"_s);
    }

    // Builds a large search, then times rebuilding, sorting and finding through the same widgets a
    // user works with. The timings are printed for reading; the checks cover row counts, one
    // sorted row and a generous upper limit.
    void hundredThousandRecordsSortAndFindQuickly()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& big = program.AddSearch("Big");
        std::vector<CURLItem*> pages;
        // The different divisors spread hosts, folders, names and topics unevenly against each
        // other, so sorting meets many equal prefixes as well as distinct endings.
        for (int i = 0; i < 100000; ++i) {
            auto record = std::make_unique<CURLItem>();
            record->ID = i;
            const std::string n = std::to_string(i);
            record->URL = "http://host" + std::to_string(i % 500) + ".example/dir" + std::to_string(i % 37) + "/page-" +
                          n + ".html?q=" + std::to_string(i % 11);
            record->Name = "Link " + std::to_string(i % 1013);
            record->Title = "Page " + n + " about topic" + std::to_string(i % 97);
            record->Keywords = "kw" + std::to_string(i % 13) + ", garden, tools";
            record->Description = "A page of a site that sells garden tools, number " + n + " of many, in stock";
            // Records 1 to 1000 hang under record 0, 1001 to 2000 under record 1000, and so on.
            // For i = 1001 the index is 1000 / 1000 = 1, and pages[1] was added when i was 1000,
            // so the parent exists by the time it is needed.
            record->Parent = i == 0 ? nullptr : pages[size_t((i - 1) / 1000)];
            record->State = URLState::Done;
            if (i % 1000 == 0)
                pages.push_back(record.get());
            // Moving the unique_ptr hands over ownership but leaves the record where it is, so the
            // pointers kept in pages stay valid.
            big.URLItems.push_back(std::move(record));
        }
        CMainFrame& frame = program.Frame();
        CURLListView* list = frame.URLList();
        QElapsedTimer clock;
        // Takes its vector by value, so sorting leaves the caller's order alone and keys.front()
        // is still the first key typed. The vector must not be empty. With an even count the upper
        // middle value is taken: index 3 of 6 sorts.
        const auto median = [](std::vector<qint64> times) {
            std::sort(times.begin(), times.end());
            return times[times.size() / 2];
        };
        std::vector<qint64> rebuilds;
        for (int run = 0; run < 3; ++run) {
            clock.start();
            program.Document().UpdateAllViews(frame.URLTree(), Hint::ListRebuild);
            rebuilds.push_back(clock.elapsed());
        }
        QCOMPARE(list->ItemCount(), 100000);

        // Each column up and down, as header clicks do.
        std::vector<qint64> sorts;
        for (int column : {int(URLListModel::ColumnURL), int(URLListModel::ColumnTitle), int(URLListModel::ColumnID)}) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                clock.start();
                list->header()->setSortIndicator(column, order);
                sorts.push_back(clock.elapsed());
            }
        }
        // The last sort was by ID, descending. The highest ID is 99999 and the list shows IDs
        // counted from one, hence 100000.
        QCOMPARE(list->Model()->index(0, URLListModel::ColumnID).data().toString(), u"100000"_s);
        clock.start();
        // Section -1 means no sort column to Qt, and it takes the list back to its own order.
        list->header()->setSortIndicator(-1, Qt::AscendingOrder);
        const qint64 unsort = clock.elapsed();

        // Typing "topic4 garden" into the find box, a key at a time, on the list sorted by title.
        list->header()->setSortIndicator(URLListModel::ColumnTitle, Qt::AscendingOrder);
        auto* box = frame.findChild<QLineEdit*>(u"urlFindBox"_s);
        QVERIFY(box);
        std::vector<qint64> keys;
        const QString typed = u"topic4 garden"_s;
        // Thirteen steps, each with the find box holding one character more. No record has both
        // words in one field: the topic is in the title and "garden" in the keywords and
        // description, so the words must be matched separately.
        for (int length = 1; length <= typed.size(); ++length) {
            clock.start();
            box->setText(typed.left(length));
            keys.push_back(clock.elapsed());
        }
        // topic4 and topic40..topic49: 11 of every 97 records.
        QVERIFY(list->ItemCount() > 10000 && list->ItemCount() < 12000);
        // A backspace widens the result: the whole list is filtered and sorted again.
        clock.start();
        // setText left the cursor at the end, so this removes the final "n".
        box->backspace();
        const qint64 backspace = clock.elapsed();
        clock.start();
        box->clear();
        const qint64 cleared = clock.elapsed();
        QCOMPARE(list->ItemCount(), 100000);

        // elapsed() counts whole milliseconds and can be 0, so the value is raised to at least 1
        // before it is used as a divisor below.
        const qint64 rebuild = std::max<qint64>(1, median(rebuilds));
        qInfo("100,000 records: list rebuild %lld ms (median of 3); sort %lld ms median, %lld ms max of 6 "
              "(%.1f x rebuild); back to list order %lld ms",
              rebuild, median(sorts), *std::max_element(sorts.begin(), sorts.end()),
              double(median(sorts)) / double(rebuild), unsort);
        qInfo("find box, %d keys: %lld ms median, %lld ms max, first key %lld ms; backspace %lld ms; clearing %lld ms",
              int(keys.size()), median(keys), *std::max_element(keys.begin(), keys.end()), keys.front(), backspace,
              cleared);
        // Far above the figures measured; a slip into quadratic work would still cross them.
        QVERIFY(*std::max_element(sorts.begin(), sorts.end()) < 5000);
        QVERIFY(*std::max_element(keys.begin(), keys.end()) < 5000);
    }

    // Checks the window's first placement against a given screen rectangle instead of the real
    // screen, so the result does not depend on the machine running the test.
    void firstStartShowsEveryColumnOnASmallLaptopScreen()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CMainFrame& frame = program.Frame();
        const QRect laptop(0, 0, 1366, 768 - 32); // less a panel
        const QRect placed = frame.FirstStartGeometry(laptop);
        QVERIFY(laptop.contains(placed));
        QCOMPARE(placed.center(), laptop.center());
        // The search tree at its first-start width, every column of the URL list, a scroll bar.
        int columns = 0;
        // sectionSize() returns 0 for a hidden section, so the columns hidden at first add nothing
        // to the sum.
        for (int column = 0; column < frame.URLList()->Model()->columnCount(); ++column)
            columns += frame.URLList()->header()->sectionSize(column);
        // The sum of the widths is passed as the message, so a failure shows how much room the
        // columns asked for.
        QVERIFY2(placed.width() >= Settings::LeftPaneWeight.defaultValue + columns + 40,
                 qPrintable(QString::number(columns)));
        // A tiny screen gets all it has.
        const QRect tiny(0, 0, 800, 600);
        QVERIFY(tiny.contains(frame.FirstStartGeometry(tiny)));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc file is
// included because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(URLListReportsTest)
#include "URLListReportsTest.moc"
