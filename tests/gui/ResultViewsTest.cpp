/*
 * Runs the program's real main window and document and checks what the search tree, the URL tree
 * and the URL list show for the records behind them. Except for the link address check, each test
 * starts its own ProgramFixture, adds searches and records through it, and then acts by command,
 * key, mouse or a direct write to a record. A direct write that moves or selects rows must be
 * followed by a document hint, while cell texts and pictures are read from the record when asked
 * for. Prompts are answered from a script, so an answer has to be queued before the command that
 * asks. Several tests attach Qt's model tester, which fails the test if a model breaks the
 * item-model rules while it changes.
 */
#include "support/ProgramFixture.h"
#include "support/URLListSteps.h"

#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/ui/CommandActions.h"
#include "records/LinkPolicy.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/SearchTreeModel.h"
#include "views/URLListModel.h"
#include "views/URLTreeModel.h"
#include "widgets/LinkTarget.h"
#include "widgets/OpenLink.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace
{

// Returns the display texts of one column at one level, in row order. Children are not visited:
// the default parent is the invalid index, which stands for the top level, and a nested level
// needs the index of its parent.
QStringList RowsOf(const QAbstractItemModel& model, int column = 0, const QModelIndex& parent = {})
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row)
        rows << model.index(row, column, parent).data().toString();
    return rows;
}

// Builds the hint that goes with Hint::ItemChanged, which names a record by its position in the
// search's list and not by its address. The record is found by comparing addresses, so an equal
// copy would not match; one that is not in this search gives the end position.
CUpdateHint HintAt(CQueryItem& search, CURLItem& record)
{
    for (auto at = search.URLItems.begin(); at != search.URLItems.end(); ++at) {
        if (at->get() == &record)
            return CUpdateHint{at};
    }
    return CUpdateHint{search.URLItems.end()};
}

} // namespace

// The search tree, the URL tree and the URL list against the document's hints.
class ResultViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sorting ignores case, since "alpha" comes before "Bravo" although a capital B has the lower
    // character code. Sorting happens on insertion only: after the rename "Zulu" stays in row 1,
    // ahead of "Charlie".
    void searchTreeInsertsSortedAndRenamesInPlace()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryListFormView* tree = program.Frame().SearchTree();
        // Attached before the first search is added, so that it watches every insertion and the
        // renames as well.
        QAbstractItemModelTester tester(tree->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        program.AddSearch("Charlie");
        program.AddSearch("alpha");
        CQueryItem& bravo = program.AddSearch("Bravo");
        QCOMPARE(RowsOf(*tree->Model()), QStringList({u"alpha"_s, u"Bravo"_s, u"Charlie"_s}));
        // The search added last becomes both the selected row and the document's active search;
        // other tests rely on this to know which search they start from.
        QCOMPARE(tree->SelectedSearch(), &bravo);
        QCOMPARE(program.Document().GetActiveSearch(), &bravo);

        // A new name renames the item in its place; an empty one is refused and the old name stays.
        program.Document().SetModifiedFlag(false);
        // The modified flag was cleared just before, so finding it set afterwards can only be the
        // work of this rename.
        QVERIFY(tree->Model()->setData(tree->Model()->index(1), u"Zulu"_s, Qt::EditRole));
        QCOMPARE(bravo.Name, std::string("Zulu"));
        QVERIFY(program.Document().IsModified());
        QCOMPARE(RowsOf(*tree->Model()), QStringList({u"alpha"_s, u"Zulu"_s, u"Charlie"_s}));
        // Cleared again, so that the check below tells whether the refused empty name marked the
        // document as modified.
        program.Document().SetModifiedFlag(false);
        tree->Model()->setData(tree->Model()->index(1), QString(), Qt::EditRole);
        QCOMPARE(bravo.Name, std::string("Zulu"));
        QVERIFY(!program.Document().IsModified());
        QCOMPARE(RowsOf(*tree->Model()), QStringList({u"alpha"_s, u"Zulu"_s, u"Charlie"_s}));
    }

    // Goes through the real editor, unlike the direct setData call in the test above, so that the
    // key handling, the commit and the window title are covered too.
    void renamingToNothingKeepsTheName()
    {
        // The way a user gets there: a click on the selected search starts a rename with the whole
        // name selected, Delete empties it, Enter commits.
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Keep me");
        // Starts from an unmodified document, so that the check near the end can show that the
        // refused rename changed nothing worth saving.
        program.Document().SetModifiedFlag(false);
        CMainFrame& frame = program.Frame();
        // The editor is looked up below as the application's focus widget, and there is none
        // unless the window is active.
        frame.activateWindow();
        QTreeView* control = frame.SearchTree()->Tree();
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F2);
        // The cast gives null if the focus is still on the tree, that is, if F2 opened no editor;
        // the check then ends the test before the pointer is used.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), QString());
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control)); // the editor has closed
        // Lets a commit that is still queued run first. Otherwise an unchanged name might only
        // mean that the empty text had not arrived yet.
        QApplication::processEvents();
        QCOMPARE(search.Name, std::string("Keep me"));
        // The record keeping its name is not enough: the row must also show the old name again
        // instead of the emptied text.
        QCOMPARE(control->currentIndex().data().toString(), u"Keep me"_s);
        QVERIFY(!program.Document().IsModified());
        // The title is read after an idle pass, here and in the next test, because that is where
        // the frame brings it up to date.
        frame.RunIdleUpdate();
        QCOMPARE(frame.windowTitle(), u"Keep me - Brenvale"_s);
    }

    // While the editor is open, Delete, Escape and Return must reach it and not the window's
    // commands, of which Delete would otherwise ask to remove the search.
    void keysTypedWhileRenamingGoToTheName()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Old");
        CMainFrame& frame = program.Frame();
        frame.activateWindow();
        frame.SearchTree()->setFocus();
        QTest::keyClick(frame.SearchTree()->Tree(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Delete edits the text; it does not delete the search.
        editor->setCursorPosition(0);
        // Placing the cursor also dropped the selection that F2 had made, so Delete removes just
        // the character after the cursor: "Old" becomes "ld".
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), QStringLiteral("ld"));
        // Two signs that the delete command did not run: the search is still there, and no
        // confirmation was asked for.
        QCOMPARE(program.Document().GetSearchList().size(), size_t(1));
        QVERIFY(program.Prompts().Questions().empty());
        // Escape leaves the name as it was.
        QTest::keyClick(editor, Qt::Key_Escape);
        // The edited text "ld" is thrown away with the editor and never reaches the record.
        QCOMPARE(search.Name, std::string("Old"));

        // Escape ended the first editor, so its pointer must not be used again; the new one is
        // fetched through the focus widget as before.
        QTest::keyClick(frame.SearchTree()->Tree(), Qt::Key_F2);
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // With everything selected, the first typed character replaces the old name instead of
        // being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("New name"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(search.Name, std::string("New name")); // the editor commits on a queued call
        frame.RunIdleUpdate();
        QCOMPARE(frame.windowTitle(), QStringLiteral("New name - Brenvale"));
    }

    // The same click is made twice, once during a crawl and once after it. The second one
    // succeeding shows that the first was refused because of the crawl and did not merely miss the
    // row.
    void searchTreeRefusesAnotherSelectionDuringACrawl()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        program.AddSearch("One");
        CQueryItem& two = program.AddSearch("Two");
        bool crawling = true;
        // The frame learns about a crawl by calling this function. It captures the flag by
        // reference, so changing the local variable starts or ends the crawl for the program
        // without any crawl thread.
        program.Frame().SetCrawlStatusSource([&crawling] {
            CrawlStatus status;
            status.crawling = crawling;
            return status;
        });
        QTreeView* control = program.Frame().SearchTree()->Tree();
        // Rows are sorted, so row 0 is "One", while "Two" is active because it was added last. The
        // rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
        // to the tree itself.
        const QRect first = control->visualRect(control->model()->index(0, 0));
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(program.Document().GetActiveSearch(), &two);
        crawling = false;
        QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(program.Document().GetActiveSearch()->Name, std::string("One"));
    }

    // The menu's commands act on the selected search, so a right click has to move the selection
    // before the menu opens. Where the selection may not move, no menu may open, or it would act
    // on a search other than the one clicked.
    void searchMenuActsOnTheSearchItWasOpenedOn()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& one = program.AddSearch("One");
        CQueryItem& two = program.AddSearch("Two");
        bool crawling = false;
        program.Frame().SetCrawlStatusSource([&crawling] {
            CrawlStatus status;
            status.crawling = crawling;
            return status;
        });
        QTreeView* control = program.Frame().SearchTree()->Tree();
        // Right-clicks a row as the desktop does: press, release, then the menu request. Returns
        // the search the open menu would act on, or nullptr when no menu opened.
        const auto menuOn = [&](int row) -> CQueryItem* {
            const QPoint at = control->visualRect(control->model()->index(row, 0)).center();
            QTest::mousePress(control->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(control->viewport(), Qt::RightButton, {}, at);
            // Two flags, because "no menu opened" and "nobody has looked yet" must stay apart:
            // looked says that the timer has fired, shown that it found the search menu.
            bool shown = false;
            bool looked = false;
            CQueryItem* actsOn = nullptr;
            // Started before the request is sent, so that it can still fire if opening the menu
            // blocks in an event loop of its own. Closing the menu from here then lets that call
            // return.
            QTimer::singleShot(50, control, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    // Any other popup is closed as well but leaves shown false, so the helper
                    // reports it as no search menu.
                    shown = menu->objectName() == u"searchContextMenu"_s;
                    actsOn = program.Frame().SearchTree()->SelectedSearch();
                    // The row selected in the tree and the document's active search must agree
                    // while the menu is open, since commands may go by either.
                    QVERIFY(actsOn == program.Document().GetActiveSearch());
                    menu->close();
                }
                looked = true;
            });
            // The request carries the point twice: in viewport coordinates to find the row, and in
            // screen coordinates for placing the menu.
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->viewport()->mapToGlobal(at));
            QApplication::sendEvent(control->viewport(), &request);
            // Waits for the look itself, however late the timer fires on a loaded machine.
            if (!QTest::qWaitFor([&] { return looked; }, 10000))
                QTest::qFail("the menu was never looked at", __FILE__, __LINE__);
            return shown ? actsOn : nullptr;
        };
        // The starting point: "Two" is active, so the right click on row 0 below really has to
        // change the selection.
        QCOMPARE(program.Document().GetActiveSearch(), &two);
        // Rows are sorted: "One" is row 0. A right click selects it, and the menu is its.
        QCOMPARE(menuOn(0), &one);
        QCOMPARE(program.Document().GetActiveSearch(), &one);
        QCOMPARE(menuOn(1), &two);
        // During a crawl the selection stays: no menu for the other search, the crawling one's
        // menu on its own row.
        crawling = true;
        // Row 0 is not the crawling search, so the click is refused twice over: no menu opens, and
        // the next check finds "Two" still active.
        QCOMPARE(menuOn(0), nullptr);
        QCOMPARE(program.Document().GetActiveSearch(), &two);
        QCOMPARE(menuOn(1), &two);
    }

    // Plays the steps of a crawl by writing to the records and sending Hint::ItemChanged after
    // each write, then checks the labels, the selection and the place of each row.
    void urlTreeFollowsTheCrawl()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CURLListFormView* view = program.Frame().URLTree();
        URLTreeModel* model = view->Model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        CQueryItem& search = program.AddSearch("Crawl");
        CURLItem& root = program.AddRecord(search, "http://example.com/", nullptr, URLState::Waiting);
        CURLItem& child = program.AddRecord(search, "http://example.com/a", &root, URLState::Waiting);
        CURLItem& second = program.AddRecord(search, "http://example.com/b", &root, URLState::Waiting);
        // Only the start record is at the top level; the other two hang under it because their
        // Parent points to it.
        QCOMPARE(RowsOf(*model), QStringList({u"http://example.com/"_s}));
        QCOMPARE(RowsOf(*model, 0, model->IndexOf(&root)),
                 QStringList({u"http://example.com/a"_s, u"http://example.com/b"_s}));

        child.State = URLState::Loading;
        // The hint holds the record's position, not a copy of its fields, so the same hint serves
        // again below after the state has changed once more.
        CUpdateHint changed = HintAt(search, child);
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        // This index is used again after the second change. That works because a change of state
        // alters the row's text and font but not its place.
        const QModelIndex loading = model->IndexOf(&child);
        QCOMPARE(loading.data().toString(), QStringLiteral("Loading http://example.com/a..."));
        QVERIFY(loading.data(Qt::FontRole).value<QFont>().bold());
        // The selection moves to the record being loaded without any click, so the tree follows
        // the crawl.
        QCOMPARE(view->SelectedRecord(), &child);

        child.State = URLState::Done;
        // A failed fetch ends like a good one as far as the label goes: plain address, no bold.
        // The failure shows in the picture and the tooltip, which statusShowsInBothURLViews
        // covers.
        child.Code = URLCode::NameNotResolved;
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        QCOMPARE(loading.data().toString(), QStringLiteral("http://example.com/a"));
        QVERIFY(!loading.data(Qt::FontRole).value<QFont>().bold());

        // A record found again through a shorter path moves under its new parent.
        CURLItem& far = program.AddRecord(search, "http://example.com/c", &second, URLState::Waiting);
        // Confirms the starting position, one child under "b", so that the count of 0 further down
        // proves that the row has moved away and was not just copied.
        QCOMPARE(model->rowCount(model->IndexOf(&second)), 1);
        far.Parent = &root;
        CUpdateHint moved = HintAt(search, far);
        // No separate hint exists here for a new parent: the model gets the same one as for a
        // change of state, notices that Parent differs from the row's place, and moves the row
        // behind "a" and "b".
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &moved);
        QCOMPARE(RowsOf(*model, 0, model->IndexOf(&root)),
                 QStringList({u"http://example.com/a"_s, u"http://example.com/b"_s, u"http://example.com/c"_s}));
        QCOMPARE(model->rowCount(model->IndexOf(&second)), 0);
        // Checks the way up as well as the way down, since the model answers parent() and
        // rowCount() separately and the two must not disagree after a move.
        QCOMPARE(model->parent(model->IndexOf(&far)), model->IndexOf(&root));

        // A record whose parent has no item in this tree goes to the root level.
        CURLItem stranger;
        // This record is a local that never joins the search. Its handle 0 looks like a real item,
        // so the tree has to make sure that the handle belongs to this very record before it puts
        // a child there.
        stranger.URL = "http://elsewhere.example/";
        stranger.TreeItem = 0; // a handle that belongs to another record
        program.AddRecord(search, "http://example.com/orphan", &stranger, URLState::Waiting);
        QCOMPARE(RowsOf(*model), QStringList({u"http://example.com/"_s, u"http://example.com/orphan"_s}));
        // The local stranger is destroyed before the program, which is declared earlier. Cutting
        // the link keeps the record from pointing at a dead object while the program shuts down.
        search.URLItems.back()->Parent = nullptr;
    }

    // Deleting in the URL tree removes records from the search, children included. The same
    // command in the URL list only marks them, as urlListMarksDeletedRows shows.
    void urlTreeDeletesASubtreeForGood()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Delete");
        CURLItem& root = program.AddRecord(search, "http://example.com/");
        CURLItem& a = program.AddRecord(search, "http://example.com/a", &root);
        program.AddRecord(search, "http://example.com/a/1", &a);
        program.AddRecord(search, "http://example.com/b", &root);
        CURLListFormView* view = program.Frame().URLTree();
        QAbstractItemModelTester tester(view->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        view->Tree()->setCurrentIndex(view->Model()->IndexOf(&a));
        // The delete command goes to the active view, so this line decides that records are
        // removed with their subtree and not just marked.
        program.Frame().SetActiveView(view);
        // Both ways of declining must leave all four records. Execute still returns true for them,
        // because it reports that the command ran and not that something was deleted.
        for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
            program.Prompts().Script(answer);
            QVERIFY(program.Frame().Actions().Execute(Command::DeleteSelected));
            QCOMPARE(search.URLItems.size(), size_t(4));
        }
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(program.Frame().Actions().Execute(Command::DeleteSelected));
        // Of the four records "a" and "a/1" are gone; the start page and "b" remain.
        QCOMPARE(search.URLItems.size(), size_t(2));
        // The deletion was made in the tree, yet the list must drop the same two rows.
        QCOMPARE(program.Frame().URLList()->ItemCount(), 2);
        QCOMPARE(RowsOf(*view->Model(), 0, view->Model()->IndexOf(&root)), QStringList({u"http://example.com/b"_s}));
        QCOMPARE(program.Prompts().Questions().back().text,
                 std::string("Are you sure you want to delete selected URL and all extracted URLs from it?"));
    }

    void urlTreeAndDocumentAgreeOnASubtreeWithALaterParent()
    {
        // "early" names "b/1" as its parent, which comes later in the list: the tree shows it at
        // the top, so deleting "b" takes "b" and "b/1" only, in the tree as in the document.
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Later parent");
        CURLItem& root = program.AddRecord(search, "http://example.com/");
        program.AddRecord(search, "http://example.com/a", &root);
        CURLItem& early = program.AddRecord(search, "http://example.com/early");
        CURLItem& b = program.AddRecord(search, "http://example.com/b", &root);
        // The parent is set afterwards because "b/1" does not exist when "early" is added. The
        // list order is now: start page, "a", "early", "b", "b/1".
        early.Parent = &program.AddRecord(search, "http://example.com/b/1", &b);
        // Writing Parent directly tells no view, so this hint has the views rebuilt from the list.
        // On the way "early" is reached while "b/1" has no item yet, which puts it at the top
        // level.
        program.Document().UpdateAllViews(nullptr, Hint::ActiveSearchChanged);
        CURLListFormView* view = program.Frame().URLTree();
        QAbstractItemModelTester tester(view->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(RowsOf(*view->Model()), QStringList({u"http://example.com/"_s, u"http://example.com/early"_s}));

        view->Tree()->setCurrentIndex(view->Model()->IndexOf(&b));
        program.Frame().SetActiveView(view);
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(program.Frame().Actions().Execute(Command::DeleteSelected));
        QStringList left;
        for (const auto& record : search.URLItems)
            left << QString::fromStdString(record->URL);
        QCOMPARE(left,
                 QStringList({u"http://example.com/"_s, u"http://example.com/a"_s, u"http://example.com/early"_s}));
        // Its parent "b/1" has been deleted, so the link must be cleared or it would point to a
        // record that no longer exists.
        QCOMPARE(early.Parent, nullptr);
        // The tree was changed row by row and the document on its own side; equal results here
        // mean that both took the same set of records.
        QCOMPARE(RowsOf(*view->Model()), QStringList({u"http://example.com/"_s, u"http://example.com/early"_s}));
        QCOMPARE(RowsOf(*view->Model(), 0, view->Model()->IndexOf(&root)), QStringList({u"http://example.com/a"_s}));
        QCOMPARE(program.Frame().URLList()->ItemCount(), 3);
        QVERIFY(program.Document().IsModified());
    }

    // Text from web pages goes into the cells as plain text: tags are shown as typed, a line break
    // becomes a space, and very long text is cut.
    void urlListColumnsAndPlainText()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Columns");
        CURLItem& root = program.AddRecord(search, "http://example.com/");
        CURLItem& page = program.AddRecord(search, "http://example.com/<b>x</b>", &root);
        // Far longer than a cell shows: of these 10,000 characters the model hands out 259, while
        // the record keeps them all.
        page.Name = std::string(10000, 'n');
        page.Title = "<i>Title</i>\nsecond line";
        URLListModel* model = program.Frame().URLList()->Model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Refferer URL"));
        QCOMPARE(model->index(0, URLListModel::ColumnID).data().toString(), QStringLiteral("1"));
        // The start record has no parent, so its cell is empty; the second record shows its
        // parent's address in the same column.
        QCOMPARE(model->index(0, URLListModel::ColumnReferrer).data().toString(), QString());
        QCOMPARE(model->index(1, URLListModel::ColumnURL).data().toString(),
                 QStringLiteral("http://example.com/<b>x</b>"));
        QCOMPARE(model->index(1, URLListModel::ColumnTitle).data().toString(),
                 QStringLiteral("<i>Title</i> second line"));
        QCOMPARE(model->index(1, URLListModel::ColumnName).data().toString().size(), 259);
        QCOMPARE(model->index(1, URLListModel::ColumnReferrer).data().toString(),
                 QStringLiteral("http://example.com/"));
        program.Screenshot(QStringLiteral("brenvale-columns"));
    }

    // The HTTP status of each record: its own column, a broken-link picture at 400 and above, and a
    // tooltip that says what went wrong.
    void statusShowsInBothURLViews()
    {
        // One record for each kind of outcome: a good answer, an HTTP error, a server name that
        // was not found, and an address whose scheme is not fetched. The last two have a Code but
        // no Status.
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Statuses");
        CURLItem& root = program.AddRecord(search, "http://example.com/");
        root.Status = 200;
        CURLItem& missing = program.AddRecord(search, "http://example.com/missing", &root);
        missing.Status = 404;
        CURLItem& unresolved = program.AddRecord(search, "http://nowhere.example/", &root);
        unresolved.Code = URLCode::NameNotResolved;
        CURLItem& secure = program.AddRecord(search, "https://example.com/", &root);
        secure.Code = URLCode::UnsupportedScheme;

        URLListModel* list = program.Frame().URLList()->Model();
        QCOMPARE(list->columnCount(), 15);
        // The count of pages that link to a record is offered in the header menu, hidden at first.
        QCOMPARE(list->headerData(URLListModel::ColumnInlinks, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Inlinks"));
        QVERIFY(program.Frame().URLList()->header()->isSectionHidden(URLListModel::ColumnInlinks));
        QCOMPARE(list->headerData(URLListModel::ColumnStatus, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Status"));
        // Records that never got an answer show an empty cell and not a 0.
        QCOMPARE(RowsOf(*list, URLListModel::ColumnStatus), QStringList({u"200"_s, u"404"_s, u""_s, u""_s}));
        // Icons cannot be compared for equality, so each one is drawn at 16 by 16 pixels and the
        // images are compared.
        const auto picture = [](const QModelIndex& index) {
            return index.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        };
        const QImage broken = QIcon(QStringLiteral(":/states/broken.svg")).pixmap(16, 16).toImage();
        // A missing picture resource would give a null image, and two null images are equal, so
        // the comparisons below would pass without proving anything.
        QVERIFY(!broken.isNull());
        QCOMPARE(picture(list->index(1, 0)), broken);
        QVERIFY(picture(list->index(0, 0)) != broken);
        // No answer at all: the tree's failure picture, in both views.
        const QImage failed = QIcon(QStringLiteral(":/states/error.svg")).pixmap(16, 16).toImage();
        QCOMPARE(picture(list->index(2, 0)), failed);
        QCOMPARE(picture(list->index(3, 0)), failed);
        QVERIFY(picture(list->index(0, 0)) != failed);
        QCOMPARE(list->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("404 Not Found"));
        QCOMPARE(list->index(2, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("12007: the server name could not be resolved"));
        QVERIFY(list->index(3, 0).data(Qt::ToolTipRole).toString().contains(u"Fetch https pages"_s));
        // A page that loaded normally has nothing to explain, so it offers no tooltip at all.
        QVERIFY(list->index(0, 0).data(Qt::ToolTipRole).isNull());

        // The tree has a model of its own, so the pictures and tooltips are checked again there,
        // with records looked up by address instead of by row.
        URLTreeModel* tree = program.Frame().URLTree()->Model();
        QCOMPARE(picture(tree->IndexOf(&missing)), broken);
        QCOMPARE(picture(tree->IndexOf(&unresolved)), failed);
        QCOMPARE(picture(tree->IndexOf(&root)), QIcon(QStringLiteral(":/states/done.svg")).pixmap(16, 16).toImage());
        QCOMPARE(tree->IndexOf(&missing).data(Qt::ToolTipRole).toString(), QStringLiteral("404 Not Found"));
        QVERIFY(tree->IndexOf(&secure).data(Qt::ToolTipRole).toString().contains(u"Fetch https pages"_s));

        // With https pages on, the failure is not explained by the setting.
        program.Frame().Settings().Set(Settings::AllowHTTPS, 1);
        // No hint is sent after the setting changes: the tooltip text is put together at the
        // moment it is asked for.
        QVERIFY(!tree->IndexOf(&secure).data(Qt::ToolTipRole).toString().contains(u"Fetch https pages"_s));
        QVERIFY(!list->index(3, 0).data(Qt::ToolTipRole).toString().contains(u"Fetch https pages"_s));
    }

    // Where each page's redirects led: a column of its own, sorted like the others.
    void redirectColumnShowsWhereRedirectsLed()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Redirects");
        // Gives each record the look of a page that loaded well: Done, with status 200. The
        // callers below then overwrite only the fields in which their record differs.
        const auto add = [&](const std::string& path, CURLItem* parent, const std::string& title) -> CURLItem& {
            CURLItem& record = program.AddRecord(search, "http://docs.example" + path, parent);
            record.State = URLState::Done;
            record.Status = 200;
            record.Title = title;
            return record;
        };
        CURLItem& root = add("/", nullptr, "Documentation");
        CURLItem& glossary = add("/glossary.html", &root, "Glossary");
        glossary.Redirect = 301;
        glossary.FinalURL = "http://docs.example/glossary-old.html";
        CURLItem& moved = add("/moved/", &root, "Moved");
        moved.Redirect = 302;
        moved.FinalURL = "http://docs.example/moved/index.html";
        // A loop leads nowhere, so FinalURL stays empty and the last status is the redirect
        // itself. Its cell therefore shows "302 Found" instead of an arrow and an address.
        CURLItem& loop = add("/loop", &root, "");
        loop.Redirect = 302;
        loop.Status = 302;
        loop.Code = URLCode::RedirectLoop;
        add("/plain.html", &root, "Plain");

        CURLListView* view = program.Frame().URLList();
        URLListModel* list = view->Model();
        QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->headerData(URLListModel::ColumnRedirect, Qt::Horizontal, Qt::DisplayRole).toString(),
                 u"Redirected to"_s);
        // Rows are still in the order in which they were added, so each text can be matched to its
        // record above.
        QCOMPARE(RowsOf(*list, URLListModel::ColumnRedirect),
                 QStringList({u""_s, u"301 \u2192 http://docs.example/glossary-old.html"_s,
                              u"302 \u2192 http://docs.example/moved/index.html"_s, u"302 Found"_s, u""_s}));
        QVERIFY(list->index(3, 0).data(Qt::ToolTipRole).toString().contains(u"redirect loop"_s));

        // By the first redirect's status, then where it led; pages without one first.
        URLListSteps::ClickHeader(view->header(), URLListModel::ColumnRedirect);
        // Traced by key: the start page and "plain.html" have no redirect and come first, in list
        // order. Then comes "glossary.html" with 301. The two with 302 follow, "loop" first
        // because its destination is empty and an empty text sorts before any address.
        QCOMPARE(RowsOf(*list, URLListModel::ColumnURL),
                 QStringList({u"http://docs.example/"_s, u"http://docs.example/plain.html"_s,
                              u"http://docs.example/glossary.html"_s, u"http://docs.example/loop"_s,
                              u"http://docs.example/moved/"_s}));
        // The second click reverses the order and the third switches sorting off, which the header
        // reports as section -1. The rows are then back in list order, so row 1 below is the
        // glossary page again.
        URLListSteps::ClickHeader(view->header(), URLListModel::ColumnRedirect);
        URLListSteps::ClickHeader(view->header(), URLListModel::ColumnRedirect);
        QCOMPARE(view->header()->sortIndicatorSection(), -1);

        // The picture: the column moved beside the URL, as a user drags it, the redirected page selected.
        view->header()->moveSection(view->header()->visualIndex(URLListModel::ColumnRedirect), 2);
        view->header()->resizeSection(URLListModel::ColumnRedirect, 300);
        view->selectionModel()->select(list->index(1, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        program.Screenshot(u"brenvale-redirect"_s);
    }

    // Each row pairs one filter setting with the addresses that must remain. The column names and
    // types have to match the QFETCH lines of the test, and the values must be streamed in the
    // order in which the columns are added.
    void urlListUnderEachFilterRule_data()
    {
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("showList");
        QTest::addColumn<QString>("hideList");
        QTest::addColumn<bool>("hideDeleted");
        QTest::addColumn<bool>("sameDomain");
        QTest::addColumn<bool>("onePerDomain");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{u"http://a.example/"_s, u"http://a.example/x"_s, u"http://b.example/"_s,
                              u"http://b.example/y"_s};
        // The rules are set here but the filter is not switched on, so all four addresses stay,
        // even the deleted one.
        QTest::newRow("filter off") << false << u""_s << u""_s << true << true << true << all;
        // Without any rule the Apply Filter command must be disabled, which the test compares with
        // HasAnyRule.
        QTest::newRow("no rule: nothing to apply") << false << u""_s << u""_s << false << false << false << all;
        QTest::newRow("hide deleted") << true << u""_s << u""_s << true << false << false
                                      << QStringList{u"http://a.example/"_s, u"http://b.example/"_s,
                                                     u"http://b.example/y"_s};
        QTest::newRow("hide words") << true << u""_s << u"y"_s << false << false << false
                                    << QStringList{u"http://a.example/"_s, u"http://a.example/x"_s,
                                                   u"http://b.example/"_s};
        // The start URL has no page it was found on, so it has no same domain either.
        QTest::newRow("same domain") << true << u""_s << u""_s << false << true << false
                                     << QStringList{u"http://a.example/x"_s};
        // The opposite of the hide words: only addresses that contain the word stay, which here
        // are the two on b.example.
        QTest::newRow("show words") << true << u"b.example"_s << u""_s << false << false << false
                                    << QStringList{u"http://b.example/"_s, u"http://b.example/y"_s};
        // The first record of each domain in list order stays, so "/x" and "/y" give way to the
        // start pages added before them.
        QTest::newRow("one per domain") << true << u""_s << u""_s << false << false << true
                                        << QStringList{u"http://a.example/"_s, u"http://b.example/"_s};
    }

    void urlListUnderEachFilterRule()
    {
        QFETCH(bool, used);
        QFETCH(QString, showList);
        QFETCH(QString, hideList);
        QFETCH(bool, hideDeleted);
        QFETCH(bool, sameDomain);
        QFETCH(bool, onePerDomain);
        QFETCH(QStringList, shown);
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Filter");
        CURLItem& root = program.AddRecord(search, "http://a.example/");
        program.AddRecord(search, "http://a.example/x", &root).Deleted = 1;
        // Both b.example records have the a.example start page as parent, so the same-domain rule
        // hides the second one too, although it shares its domain with the first.
        program.AddRecord(search, "http://b.example/", &root);
        program.AddRecord(search, "http://b.example/y", &root);

        CBrenvaleDoc& doc = program.Document();
        CFilterSettings filter;
        filter.m_strShowList = showList.toStdString();
        filter.m_strHideList = hideList.toStdString();
        filter.m_bHideDeletedURL = hideDeleted;
        filter.m_bOnlySameDomain = sameDomain;
        filter.m_bOnlyOneFromDomain = onePerDomain;
        doc.SetFilter(filter);
        // The filter starts switched off in each case, because Apply Filter toggles: run from the
        // on state, it would switch the rules off.
        doc.DisableFilter();
        CommandActions& actions = program.Frame().Actions();
        CURLListView* list = program.Frame().URLList();
        // Selects all rows so that a rebuild can be noticed later: the selection survives only if
        // the list was not rebuilt.
        list->selectAll();
        // Apply/Remove Filter switches the rules on and off and rebuilds the list each time.
        QCOMPARE(actions.Query(Command::ApplyFilter).enabled, filter.HasAnyRule());
        if (used) {
            QVERIFY(actions.Execute(Command::ApplyFilter));
            QVERIFY(actions.Query(Command::ApplyFilter).checked);
        }
        QCOMPARE(RowsOf(*list->Model(), URLListModel::ColumnURL), shown);
        QCOMPARE(list->selectionModel()->hasSelection(), !used); // a rebuild leaves no row selected
    }

    // Five records exist and three get deleted, so the list keeps all 5 rows when deleted ones are
    // shown and 2 when they are hidden.
    void urlListMarksDeletedRows_data()
    {
        QTest::addColumn<bool>("filterOn");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("filter off: rows stay, crossed out") << false << 5;
        QTest::newRow("filter hides deleted: rows go at once") << true << 2;
    }

    // The list deletes exactly the selected rows. Row 0 is the start page and the parent of all
    // the others, yet its children are not marked with it, unlike in the tree.
    void urlListMarksDeletedRows()
    {
        QFETCH(bool, filterOn);
        QFETCH(int, rowsLeft);
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Marks");
        CURLItem& root = program.AddRecord(search, "http://example.com/");
        for (int i = 1; i < 5; ++i)
            program.AddRecord(search, "http://example.com/" + std::to_string(i), &root);
        CBrenvaleDoc& doc = program.Document();
        CFilterSettings filter;
        filter.m_bHideDeletedURL = true;
        doc.SetFilter(filter);
        filterOn ? doc.EnableFilter() : doc.DisableFilter();
        // The filter was set after the records were added, so the list has to be rebuilt before
        // its rows are counted.
        doc.UpdateAllViews(nullptr, Hint::ListRebuild);

        CURLListView* list = program.Frame().URLList();
        program.Frame().SetActiveView(list);
        // Rows 0, 2 and 3: a scattered selection.
        for (int row : {0, 2, 3})
            list->selectionModel()->select(list->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Declining comes first and must leave the five rows in place; the selection has to
        // survive it, since the second run uses the same one.
        program.Prompts().Script(PromptAnswer::No);
        QVERIFY(program.Frame().Actions().Execute(Command::DeleteSelected));
        QCOMPARE(list->ItemCount(), 5);
        program.Prompts().Script(PromptAnswer::Yes);
        // Cleared after the declined run, so that the flag checked below comes from marking the
        // rows.
        doc.SetModifiedFlag(false);
        QVERIFY(program.Frame().Actions().Execute(Command::DeleteSelected));
        QCOMPARE(list->ItemCount(), rowsLeft);
        int marked = 0;
        // Deleted is 1 for a marked record, so the sum is the number of marks.
        for (auto& record : search.URLItems)
            marked += record->Deleted;
        QCOMPARE(marked, 3);
        QVERIFY(doc.IsModified());
        QCOMPARE(search.URLItems.size(), size_t(5)); // only marked, never removed
    }

    void onlyWebAndMailAddressesOpen_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << u"http://example.com/page"_s << true;
        // Schemes are matched without regard to case, so capital letters do not turn a web address
        // into a refused one.
        QTest::newRow("https") << u"HTTPS://example.com/"_s << true;
        QTest::newRow("mailto") << u"mailto:someone@example.com"_s << true;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("no scheme") << u"example.com"_s << false;
        // The right scheme alone is not enough: a web address also needs a host. A mail address
        // has none and still opens.
        QTest::newRow("http without host") << u"http:///path"_s << false;
    }

    void onlyWebAndMailAddressesOpen()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        // An address that may not be opened comes back as an invalid URL, which is how callers
        // tell the two cases apart.
        QCOMPARE(HyperLinkUrl(url.toStdString()).isValid(), opens);
        // Only refused addresses go on to OpenLink. An accepted one would be handed to the desktop
        // and could start a browser or mail program during the test run.
        if (!opens) {
            ScriptedPrompter prompts(PromptAnswer::Ok);
            QVERIFY(!OpenLink(url.toStdString(), prompts));
            // Exactly one message per refused address; a second one would also find no answer left
            // in the script.
            QCOMPARE(prompts.Questions().size(), size_t(1));
            // The views refuse with the hyperlinks' message.
            QCOMPARE(prompts.Questions()[0].text, "Unable to open hyperlink:\n\n" + std::string(LinkRefusedText));
        }
    }

    void openThatCannotStartTheBrowserSaysSo()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Site");
        program.AddRecord(search, "http://example.com/page");
        CMainFrame& frame = program.Frame();
        // A handler that cannot be called stands for a desktop whose browser does not start.
        QObject brokenBrowser;
        // Qt calls a URL handler by method name. This object has no such method, so the call fails
        // while the address itself is a perfectly valid one, unlike the refusals tested above.
        QDesktopServices::setUrlHandler(u"http"_s, &brokenBrowser, "NoSuchSlot");
        // One answer for each of the two attempts below, since each failure is expected to show
        // its own message.
        program.Prompts().Script(PromptAnswer::Ok);
        program.Prompts().Script(PromptAnswer::Ok);

        // Open from the URL list, then from the URL tree.
        frame.SetActiveView(frame.URLList());
        frame.URLList()->setCurrentIndex(frame.URLList()->Model()->index(0, 0));
        QVERIFY(frame.Actions().Execute(Command::OpenURL));
        frame.SetActiveView(frame.URLTree());
        QTreeView* tree = frame.URLTree()->Tree();
        tree->setCurrentIndex(tree->model()->index(0, 0));
        QVERIFY(frame.Actions().Execute(Command::OpenURL));
        // URL handlers apply to the whole process, so this one is removed before its object goes
        // out of scope and before other tests open links.
        QDesktopServices::unsetUrlHandler(u"http"_s);

        const auto questions = program.Prompts().Questions();
        QCOMPARE(questions.size(), size_t(2));
        for (const auto& question : questions) {
            // Only the fixed beginning is compared; the text after it is left open here.
            QVERIFY(question.text.starts_with("Unable to open hyperlink:\n\n"));
            QVERIFY(question.icon == PromptIcon::Warning);
        }
    }

    // Measures switching to a search with 100,000 records against loading the same data in the
    // same run. A relative limit holds on slow and fast machines alike, where a fixed number of
    // milliseconds would not.
    void hundredThousandRecordsRebuildFasterThanTheyLoad()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CBrenvaleDoc& doc = program.Document();
        CQueryItem& big = program.AddSearch("Big");
        // A broad crawl's shape: 100 pages with 999 links each.
        std::vector<CURLItem*> pages;
        for (int i = 0; i < 100000; ++i) {
            // Records go straight into the search's list instead of through AddRecord, so no view
            // is told about any of them while the data is built.
            auto record = std::make_unique<CURLItem>();
            record->ID = i;
            record->URL = "http://host" + std::to_string(i % 500) + ".example/page/" + std::to_string(i);
            record->Title = "Title of page " + std::to_string(i);
            // Subtracting 1 keeps the index within the pages stored so far. Record 1000 gives 999
            // / 1000 = 0 and hangs under page 0; only then is it stored as page 1, the parent of
            // record 1001. Without the subtraction it would ask for page 1 before that exists.
            record->Parent = i == 0 ? nullptr : pages[size_t((i - 1) / 1000)];
            record->State = URLState::Done;
            // Taken before the record is moved into the list. The plain pointer stays valid,
            // because moving a unique_ptr hands over ownership and leaves the record where it is.
            if (i % 1000 == 0)
                pages.push_back(record.get());
            big.URLItems.push_back(std::move(record));
        }
        // A new search becomes the active one, so "Big" is not active when the document is saved.
        program.AddSearch("Small");
        QVERIFY(doc.OnSaveDocument(doc.GetPathName()));

        QElapsedTimer clock;
        clock.start();
        // Opening the file fills the document with newly loaded searches. The earlier reference
        // and pointers are not used from here on, and the big search is looked up again by name.
        QVERIFY(program.App().OpenDocument(doc.GetPathName()));
        const qint64 loadMs = clock.elapsed();
        CQueryItem* loaded = nullptr;
        for (auto& search : doc.GetSearchList()) {
            if (search->Name == "Big")
                loaded = search.get();
        }
        QVERIFY(loaded && loaded->URLItems.size() == 100000);

        // The user picks the search in the search tree.
        CQueryListFormView* searches = program.Frame().SearchTree();
        const QModelIndex bigRow = searches->Model()->index(searches->Model()->RowOf(loaded));
        clock.restart();
        // The views are rebuilt inside this call, which is why the time taken around it covers the
        // whole work. The two checks that follow confirm that the rebuild really has happened by
        // then.
        searches->Tree()->setCurrentIndex(bigRow);
        const qint64 rebuildMs = clock.elapsed();
        QCOMPARE(doc.GetActiveSearch(), loaded);
        QCOMPARE(program.Frame().URLList()->ItemCount(), 100000);
        qInfo("100,000 records: loading %lld ms, rebuilding both URL views %lld ms", loadMs, rebuildMs);
        QVERIFY2(rebuildMs < loadMs, "making the search active must not take longer than loading it");

        // Painting asks for the visible cells only.
        clock.restart();
        // repaint draws at once instead of queuing a paint event, so the clock covers the drawing.
        // The time is only logged and has no limit.
        program.Frame().repaint();
        qInfo("repainting the window: %lld ms", clock.elapsed());
    }
};

// Supplies a main function that creates the QApplication the widgets need and runs the private
// slots as tests. The moc output is included after it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(ResultViewsTest)
#include "ResultViewsTest.moc"
