/*
 * Drives the URL list, the URL tree and the find box inside the running program, and checks what
 * the user would see. Apart from one test of word matching alone, every test starts the program
 * through a fixture, adds records to a search, acts by clicks, keys or model calls, and compares
 * cells, selection or layout. Changing a record's fields does not inform the views; the test
 * follows the change with UpdateAllViews and a hint that says what happened. A slot with a partner
 * ending in _data runs once for each row of that partner's table.
 */
#include "support/ProgramFixture.h"
#include "support/URLListSteps.h"

#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/ListColumnLayout.h"
#include "views/RecordFind.h"
#include "views/URLListModel.h"
#include "views/URLTreeModel.h"
#include "widgets/StatusBarPanes.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QtTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace URLListSteps;

// The URL list as people use a list today: sorting, finding, copying, following a crawl, columns
// kept between runs.
class URLListHabitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A column header goes through three states: the first click sorts ascending, the second
    // descending, and the third drops the sort and brings back the stored order.
    void headerClicksSortUpDownAndBack()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Sort");
        // The names cover the rules of the sort: 9, 10 and 100 go by value and not by character,
        // the empty name comes first, and "Apple" and "apple" are equal, so their stored order
        // decides.
        const char* names[] = {"10", "9", "", "banana", "Apple", "100", "apple"};
        CURLItem* root = nullptr;
        for (const char* name : names) {
            CURLItem& record = program.AddRecord(search, std::string("http://example.com/") + name, root);
            record.Name = name;
            // The first record serves as root for the ones added after it; root is null just for
            // that first one.
            root = root ? root : &record;
        }
        CURLListView* list = program.Frame().URLList();
        URLListModel* model = list->Model();
        // The tester listens to the model's signals and fails the test when rows are inserted,
        // moved or removed inconsistently, even if the final cells look right.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QHeaderView* header = list->header();
        const QStringList stored{u"10"_s, u"9"_s, u""_s, u"banana"_s, u"Apple"_s, u"100"_s, u"apple"_s};
        QCOMPARE(Column(*model, URLListModel::ColumnName), stored);

        // The selected record stays selected wherever the sort moves it.
        list->selectionModel()->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ClickHeader(header, URLListModel::ColumnName);
        QCOMPARE(Column(*model, URLListModel::ColumnName),
                 QStringList({u""_s, u"9"_s, u"10"_s, u"100"_s, u"Apple"_s, u"apple"_s, u"banana"_s}));
        QCOMPARE(list->SelectedRecords().size(), size_t(1));
        // "banana" was selected at row 3 and now stands at row 6, so the selection has followed
        // the record and not the row number.
        QCOMPARE(list->SelectedRecords().front()->Name, std::string("banana"));
        program.Screenshot(u"brenvale-sorted-list"_s);

        ClickHeader(header, URLListModel::ColumnName);
        // This is not the ascending list read backwards: "Apple" still precedes "apple", because
        // equal names keep their stored order in both directions.
        QCOMPARE(Column(*model, URLListModel::ColumnName),
                 QStringList({u"banana"_s, u"Apple"_s, u"apple"_s, u"100"_s, u"10"_s, u"9"_s, u""_s}));
        ClickHeader(header, URLListModel::ColumnName);
        // A section of -1 is Qt's way of saying that no column carries the sort arrow.
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(Column(*model, URLListModel::ColumnName), stored);

        // The ID column counts: 2 before 10.
        ClickHeader(header, URLListModel::ColumnID);
        // The second click makes the order descending, so records that arrive later, with higher
        // IDs, belong at the top.
        ClickHeader(header, URLListModel::ColumnID);
        QCOMPARE(Column(*model, URLListModel::ColumnID),
                 QStringList({u"7"_s, u"6"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));

        // Records arriving during a crawl go to their place in the sorted list.
        for (const char* name : {"95", "1"}) {
            CURLItem& late = program.AddRecord(search, std::string("http://example.com/late") + name, root);
            late.Name = name;
        }
        // Seven records came before, so the two new ones have the IDs 8 and 9, and descending
        // order puts 9 first.
        QCOMPARE(Column(*model, URLListModel::ColumnID).first(2), QStringList({u"9"_s, u"8"_s}));
        // A click on another column starts that column at ascending. It also sorts afresh, so the
        // names given to the two late records after they were added now count.
        ClickHeader(header, URLListModel::ColumnName);
        for (const char* name : {"95", "1"}) {
            auto late = std::make_unique<CURLItem>();
            late->ID = search.NextURLID().value_or(0);
            late->URL = std::string("http://example.com/later") + name;
            late->Name = name;
            // The search owns the record from here on. Pushing it straight into the list tells the
            // views nothing, so the list shows neither record until the hint below is sent.
            search.URLItems.push_back(std::move(late));
        }
        // Both in one batch, as the crawl announces the links of one page.
        CUpdateHint batch{std::prev(search.URLItems.end(), 2)};
        // The hint holds the position of the first new record, and the news covers everything from
        // there to the end. Two steps back from the end takes in both "95" and "1".
        program.Document().UpdateAllViews(nullptr, Hint::ItemsAppended, &batch);
        QCOMPARE(Column(*model, URLListModel::ColumnName),
                 QStringList({u""_s, u"1"_s, u"1"_s, u"9"_s, u"10"_s, u"95"_s, u"95"_s, u"100"_s, u"Apple"_s,
                              u"apple"_s, u"banana"_s}));

        // A record whose cell changes (its page was fetched) moves to its new place, still selected.
        CURLItem* banana = list->SelectedRecords().front();
        // "0" belongs after the empty name and before the two "1" records, so the row should move
        // from the last place to row 1.
        banana->Name = "0";
        CUpdateHint changed = HintOf(search, banana);
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        QCOMPARE(Column(*model, URLListModel::ColumnName).mid(0, 3), QStringList({u""_s, u"0"_s, u"1"_s}));
        QCOMPARE(list->SelectedRecords(), std::vector<CURLItem*>{banana});
        banana->Name = "zebra";
        // The same hint serves again: it refers to the record, whose place in the search has not
        // changed, and not to its name.
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        QCOMPARE(Column(*model, URLListModel::ColumnName).last(), u"zebra"_s);
        QCOMPARE(list->SelectedRecords(), std::vector<CURLItem*>{banana});
    }

    // A crawl's news of several pages comes at once: every record it names may have changed before
    // the first is placed, and each row still ends at its place, the selection with it.
    void newsOfSeveralPagesPutsEveryRowInItsPlace()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("News");
        // The keys stay the original names while the records are renamed, so named["a"] still
        // finds the record that is later called "f".
        std::map<std::string, CURLItem*> named;
        CURLItem* root = nullptr;
        for (const char* name : {"b", "c", "d", "e", "a"}) {
            CURLItem& record = program.AddRecord(search, std::string("http://example.com/") + name, root);
            record.Name = name;
            named[name] = &record;
            root = root ? root : &record;
        }
        CURLListView* list = program.Frame().URLList();
        URLListModel* model = list->Model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ClickHeader(list->header(), URLListModel::ColumnName);
        QCOMPARE(Column(*model, URLListModel::ColumnName), QStringList({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
        list->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        // "a" becomes "f" and "d" becomes "z" before either is told. Placed one by one, "f" would
        // find its place by "z" still standing where "d" stood.
        named["a"]->Name = "f";
        named["d"]->Name = "z";
        CBrenvaleDoc& document = program.Document();
        // Sends the views one bundle of news: the start, the appended records if there are any,
        // the changed ones, then the end. Passing the end position as "appended" means that
        // nothing was added. Names are the map's keys, not the records' present names.
        const auto tell = [&](const std::vector<const char*>& names, URLPosition appended) {
            document.UpdateAllViews(nullptr, Hint::NewsBegins);
            if (appended != search.URLItems.end()) {
                CUpdateHint hint{appended};
                document.UpdateAllViews(nullptr, Hint::ItemsAppended, &hint);
            }
            for (const char* name : names) {
                CUpdateHint changed = HintOf(search, named[name]);
                document.UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
            }
            document.UpdateAllViews(nullptr, Hint::NewsEnds);
        };
        // After the renaming, "f" belongs behind "e" and "z" at the very end. The selected record
        // thus moves from row 0 to row 3.
        tell({"a", "d"}, search.URLItems.end());
        QCOMPARE(Column(*model, URLListModel::ColumnName), QStringList({u"b"_s, u"c"_s, u"e"_s, u"f"_s, u"z"_s}));
        QCOMPARE(list->SelectedRecords(), std::vector<CURLItem*>{named["a"]});

        // A new record comes with the news of a changed one.
        auto late = std::make_unique<CURLItem>();
        late->ID = search.NextURLID().value_or(0);
        late->URL = "http://example.com/late";
        late->Name = "d";
        search.URLItems.push_back(std::move(late));
        // The rename happens before either piece of news is sent, so the new "d" has to be placed
        // while the row of "b" already reads "y".
        named["b"]->Name = "y";
        // The position of the new record is taken after the push_back, when it is the last
        // element. The result holds "d" behind "c" and "y" between "f" and "z".
        tell({"b"}, std::prev(search.URLItems.end()));
        QCOMPARE(Column(*model, URLListModel::ColumnName),
                 QStringList({u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"y"_s, u"z"_s}));
        QCOMPARE(list->SelectedRecords(), std::vector<CURLItem*>{named["a"]});
    }

    // Texts order by their characters with letter case ignored, whether plain ASCII or not; empty
    // cells first, whole numbers by value; equal cells keep list order both ways.
    void textColumnsSortByFoldedCharacters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // The whole numbers -3, 9 and 10 go by value. "0x1F" and "1e5" are not whole numbers, so
        // they sort as text after them. Accents are not folded: "ä" is U+00E4, beyond "z", so
        // "Äpfel" follows "zebra stripes". The last two cells tell code points from UTF-16 units:
        // U+FF0A comes before U+1F600, although the emoji's first surrogate, D83D, is the smaller
        // unit.
        const QStringList ascending{u""_s,
                                    u"-3"_s,
                                    u"9"_s,
                                    u"10"_s,
                                    u"0x1F"_s,
                                    u"1e5"_s,
                                    u"apfel"_s,
                                    u"Apple"_s,
                                    u"apple"_s,
                                    u"apple pie"_s,
                                    u"banana"_s,
                                    u"eclair"_s,
                                    u"Zebra stripes"_s,
                                    u"zebra stripes"_s,
                                    u"\u00c4pfel"_s,
                                    u"\u00e4pfel"_s,
                                    u"\u00c9clair"_s,
                                    u"\uff0a"_s,
                                    u"\U0001F600"_s};
        // Descending reverses the cells; equal cells still keep list order.
        QStringList descending = ascending;
        // Reversing also turns the equal pairs round, for instance "apple" before "Apple". The
        // swaps put each pair back in list order. indexOf respects case here, so it finds the
        // exact spelling.
        std::reverse(descending.begin(), descending.end());
        for (const auto& [first, second] :
             {std::pair(u"Apple"_s, u"apple"_s), std::pair(u"Zebra stripes"_s, u"zebra stripes"_s),
              std::pair(u"\u00c4pfel"_s, u"\u00e4pfel"_s)})
            std::swap(descending[descending.indexOf(first)], descending[descending.indexOf(second)]);
        // The enumerators are cast because the columns were declared as int, and Qt Test checks
        // the type of each value streamed into a row.
        QTest::newRow("titles ascending") << int(URLListModel::ColumnTitle) << int(Qt::AscendingOrder) << ascending;
        QTest::newRow("titles descending") << int(URLListModel::ColumnTitle) << int(Qt::DescendingOrder) << descending;
        QTest::newRow("keywords ascending")
            << int(URLListModel::ColumnKeywords) << int(Qt::AscendingOrder) << ascending;
        QTest::newRow("descriptions descending")
            << int(URLListModel::ColumnDescription) << int(Qt::DescendingOrder) << descending;
    }
    void textColumnsSortByFoldedCharacters()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Sort");
        // In list order; a line break shows, and sorts, as a space.
        const char* texts[] = {"banana",
                               "Apple",
                               "\xc3\x84pfel",
                               "",
                               "10",
                               "9",
                               "apple",
                               "apfel",
                               "-3",
                               "\xc3\x89"
                               "clair",
                               "Zebra\nstripes",
                               "eclair",
                               "\xf0\x9f\x98\x80",
                               "apple pie",
                               "\xef\xbc\x8a",
                               "zebra stripes",
                               "1e5",
                               "0x1F",
                               "\xc3\xa4pfel"};
        CURLItem* root = nullptr;
        for (const char* text : texts) {
            CURLItem& record =
                program.AddRecord(search, "http://example.com/" + std::to_string(search.URLItems.size()), root);
            // The three fields get the same text, so one expected order serves whichever column
            // the data row names.
            record.Title = record.Keywords = record.Description = text;
            root = root ? root : &record;
        }
        CURLListView* list = program.Frame().URLList();
        // Setting the indicator reaches either direction in one step, without the cycle of clicks.
        // The texts were filled in after the records were added, and this sort reads them as they
        // are now.
        list->header()->setSortIndicator(column, Qt::SortOrder(order));
        QCOMPARE(Column(*list->Model(), column), expected);
        // A record arriving later goes to its place among them, after its equals.
        CURLItem& late = program.AddRecord(search, "http://example.com/late", root);
        // The texts are set after the record was added, so the list can find its right place only
        // once the ItemChanged hint arrives.
        late.Title = late.Keywords = late.Description = "APPLE";
        CUpdateHint changed = HintOf(search, &late);
        program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        const QStringList cells = Column(*list->Model(), column);
        const qsizetype at = cells.indexOf(u"APPLE"_s);
        // The slice takes the new cell and the two before it. "APPLE" equals both but is last in
        // list order, so it follows them in ascending and in descending order alike.
        QCOMPARE(cells.mid(at - 2, 3), QStringList({u"Apple"_s, u"apple"_s, u"APPLE"_s}));
    }

    // The ID column is wide enough for the largest ID of the search, when the records are loaded
    // and as a crawl adds more; a narrow list keeps the width it has.
    void idColumnFitsTheLargestID_data()
    {
        QTest::addColumn<int>("firstID");
        QTest::addColumn<bool>("loaded"); // the records come as a load, or one by one as a crawl adds them
        QTest::newRow("a million records loaded") << 999995 << true;
        QTest::newRow("a million records found by a crawl") << 999995 << false;
        QTest::newRow("the largest ID loaded") << (CQueryItem::LastURLID - 5) << true;
        QTest::newRow("a crawl reaching ten million") << 9999990 << false;
    }
    // The records come to the list in one of two ways, a single rebuild or additions one at a
    // time, and the ID column has to be wide enough after either.
    void idColumnFitsTheLargestID()
    {
        QFETCH(int, firstID);
        QFETCH(bool, loaded);
        ProgramFixture program;
        QVERIFY(program.Start());
        CURLListView* list = program.Frame().URLList();
        // The width is taken while the list is still empty. The three small IDs added next must
        // not change it.
        const int before = list->columnWidth(URLListModel::ColumnID);
        CQueryItem& search = SearchOf(program, 3);
        QCOMPARE(list->columnWidth(URLListModel::ColumnID), before);
        // As wide as the widest cell wants to be, as the list measures its cells.
        const auto fits = [list] {
            // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, hence
            // the cast. The function is virtual, so the list's own measurement still runs.
            return list->columnWidth(URLListModel::ColumnID) >=
                   static_cast<QAbstractItemView*>(list)->sizeHintForColumn(URLListModel::ColumnID);
        };
        if (loaded) {
            for (int i = 0; i < 5; ++i) {
                auto record = std::make_unique<CURLItem>();
                record->ID = firstID + i;
                record->URL = "http://example.com/big" + std::to_string(i);
                search.URLItems.push_back(std::move(record));
            }
            // The five records went in without notice, so this single rebuild is what makes the
            // list see them and measure their IDs.
            program.Document().UpdateAllViews(nullptr, Hint::ListRebuild);
        } else {
            // The third record takes the large ID directly, and the five added after it are
            // announced one by one. No rebuild follows, so the width has to grow on the way.
            search.URLItems.back()->ID = firstID;
            for (int i = 0; i < 5; ++i)
                program.AddRecord(search, "http://example.com/found" + std::to_string(i));
        }
        // Both ways end with the first three records and five more.
        QVERIFY(list->Model()->rowCount() == 8);
        QVERIFY(fits());
        // The column must really have grown; otherwise a generous starting width could satisfy the
        // check above on its own.
        QVERIFY(list->columnWidth(URLListModel::ColumnID) > before);
    }

    void findBoxKeepsRowsWithEveryWord()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = program.AddSearch("Find");
        // For the words "beta" and "alpha", the first row lacks "beta", the second has both in its
        // title, the third has one in its name and the other inside the keyword "alphabet", and
        // the fifth has both in its title. The fourth matches as well, but its URL contains
        // "hidden", which the display filter shuts out.
        struct {
            const char* url;
            const char* name;
            const char* title;
            const char* keywords;
        } rows[] = {
            {"http://a.example/", "", "Alpha page", ""},
            {"http://a.example/beta", "", "alpha and BETA", ""},
            {"http://b.example/x", "Beta link", "", "alphabet"},
            {"http://b.example/hidden-beta", "", "ALPHA", ""},
            {"http://c.example/\xc3\xa9t\xc3\xa9", "", "\xc3\x89T\xc3\x89 alpha beta", ""},
        };
        CURLItem* root = nullptr;
        for (const auto& row : rows) {
            CURLItem& record = program.AddRecord(search, row.url, root);
            record.Name = row.name;
            record.Title = row.title;
            record.Keywords = row.keywords;
            root = root ? root : &record;
        }
        CMainFrame& frame = program.Frame();
        CBrenvaleDoc& doc = program.Document();
        // The display filter hides one of them first.
        CFilterSettings filter;
        filter.m_strHideList = "hidden";
        doc.SetFilter(filter);
        doc.EnableFilter();
        // The filter is set and enabled on the document first; the rebuild then has the views
        // build their rows with it.
        doc.UpdateAllViews(nullptr, Hint::ListRebuild);
        URLListModel* model = frame.URLList()->Model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        frame.activateWindow();
        // The focus starts in the tree to show that Ctrl+F works from another view. The box is
        // then found as the widget that has the focus, so the test also proves that the key moved
        // it there.
        frame.URLTree()->setFocus();
        QTest::keyClick(&frame, Qt::Key_F, Qt::ControlModifier);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), u"urlFindBox"_s);
        QTest::keyClicks(box, u"beta ALPHA"_s);
        QCOMPARE(Column(*model, URLListModel::ColumnURL),
                 QStringList({u"http://a.example/beta"_s, u"http://b.example/x"_s, u"http://c.example/été"_s}));
        // The total of 5 counts the record that the display filter hides; the 3 are the rows left
        // in the list.
        QCOMPARE(PaneText(frame, StatusBarPanes::PagesSelected), u"Pages selected: 3 of 5"_s);
        program.Screenshot(u"brenvale-find-box"_s);

        // Letters beyond ASCII ignore their case too; deleting a word widens the list again.
        box->setText(u"été"_s);
        QCOMPARE(Column(*model, URLListModel::ColumnURL), QStringList({u"http://c.example/été"_s}));
        box->setText(u"alpha"_s);
        // All four records that pass the display filter contain "alpha" somewhere, the third one
        // within "alphabet".
        QCOMPARE(model->rowCount(), 4);
        // Ctrl+C in the box copies its own text, not the rows.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"alpha"_s);
        // Escape empties the box, which brings back the rows the display filter allows: five
        // records less the hidden one.
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(PaneText(frame, StatusBarPanes::PagesSelected), u"Pages selected: 4 of 5"_s);

        // A page fetched during the crawl joins the result when its new title holds the words, in
        // list order; one whose words went away leaves it.
        box->setText(u"gamma"_s);
        QCOMPARE(model->rowCount(), 0);
        CURLItem* second = std::next(search.URLItems.begin())->get();
        CURLItem* fifth = search.URLItems.back().get();
        // The fifth record is announced before the second, so rows placed in order of arrival
        // would come out the wrong way round.
        for (CURLItem* record : {fifth, second}) {
            record->Title = "Gamma rays";
            CUpdateHint changed = HintOf(search, record);
            doc.UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        }
        QCOMPARE(Column(*model, URLListModel::ColumnURL),
                 QStringList({u"http://a.example/beta"_s, u"http://c.example/été"_s}));
        second->Title = "Delta";
        CUpdateHint changed = HintOf(search, second);
        doc.UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        QCOMPARE(Column(*model, URLListModel::ColumnURL), QStringList({u"http://c.example/été"_s}));
        // The hidden record stays hidden by the display filter, whatever its title.
        CURLItem* hidden = std::next(search.URLItems.begin(), 3)->get();
        hidden->Title = "gamma";
        changed = HintOf(search, hidden);
        doc.UpdateAllViews(nullptr, Hint::ItemChanged, &changed);
        // The one row left is the fifth record. The fourth now matches the box as well, but a
        // record must pass both the display filter and the words.
        QCOMPARE(model->rowCount(), 1);
    }

    void findWordsMatchAndNarrow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // The record: URL "http://shop.example/Caf%E9", name in Latin-1 "Caf\xe9 Cr\xe8me", title in
        // UTF-8 "Stra\xc3\x9f\x65", keywords "Tools", description "".
        QTest::newRow("ASCII word, other case, in the URL") << u"SHOP"_s << true;
        QTest::newRow("ASCII word in Latin-1 bytes") << u"caf"_s << true;
        // The name's bytes are not valid UTF-8, so E8 has to be read as the Latin-1 letter "è",
        // which equals the typed "È" once case is ignored.
        QTest::newRow("accented word in Latin-1 bytes") << u"CRÈME"_s << true;
        // The expression yields "straße", because the "ss" is replaced after lowering the case. It
        // is compared with the UTF-8 bytes C3 9F in the title, so the row does not ask for "ss" to
        // match "ß".
        QTest::newRow("accented word in UTF-8 bytes") << u"STRASSE"_s.toLower().replace(u"ss"_s, u"ß"_s) << true;
        // "tools" is found in the keywords and "café" in the name. The double space between them
        // must not count as an extra, empty word.
        QTest::newRow("every word, in different fields") << u"tools  café"_s << true;
        QTest::newRow("one word missing") << u"tools hammer"_s << false;
        // Read as a regular expression this would match "shop.example"; taken literally, no field
        // contains the characters "shop.*".
        QTest::newRow("no pattern characters") << u"shop.*"_s << false;
        QTest::newRow("spaces only: no words, all match") << u"   "_s << true;
    }

    void findWordsMatchAndNarrow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        CURLItem record;
        record.URL = "http://shop.example/Caf%E9";
        record.Name = "Caf\xe9 Cr\xe8me";
        record.Title = "Stra\xc3\x9f\x65";
        record.Keywords = "Tools";
        QCOMPARE(RecordFind(typed).Matches(record), matches);
        // Typing on narrows; deleting or changing a word does not.
        QVERIFY(RecordFind(u"garden tools"_s).Narrows(RecordFind(u"garden too"_s)));
        // One find narrows another when each of the old words lies inside a new one: a record with
        // "garden" and "tools" surely contains "gard". So its matches are all among the matches of
        // the older find.
        QVERIFY(RecordFind(u"garden tools"_s).Narrows(RecordFind(u"gard"_s)));
        // An empty find has no words to keep, so any find narrows it. The last check shows that
        // the reverse does not hold.
        QVERIFY(RecordFind(u"gar"_s).Narrows(RecordFind()));
        QVERIFY(!RecordFind(u"garden"_s).Narrows(RecordFind(u"garden tools"_s)));
        // "gardens" does not lie inside "garden", so a record holding only "garden" matches the
        // new find but was not among the old matches.
        QVERIFY(!RecordFind(u"garden"_s).Narrows(RecordFind(u"gardens"_s)));
        QVERIFY(!RecordFind().Narrows(RecordFind(u"a"_s)));
    }

    void copyAndSelectAllFromTheKeysAndMenus()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        SearchOf(program, 5);
        CMainFrame& frame = program.Frame();
        CURLListView* list = frame.URLList();
        frame.activateWindow();
        list->setFocus();
        QCOMPARE(frame.ActiveView(), list);
        // Row 3 is selected before row 1, yet the copied text has p1 first: the order is that of
        // the list, not of the selection.
        for (int row : {3, 1})
            list->selectionModel()->select(list->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Clearing the clipboard makes sure that the text checked next comes from this Ctrl+C.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"http://example.com/p1\nhttp://example.com/p3"_s);

        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list->SelectedRows().size(), size_t(5));
        QVERIFY(frame.Actions().Execute(Command::CopyLink));
        // Five links are joined by four line breaks, with none after the last.
        QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 4);

        // The menus name the keys.
        QCOMPARE(frame.Actions().Action(Command::CopyLink)->text(), u"&Copy Link\tCtrl+C"_s);
        QCOMPARE(frame.Actions().Action(Command::SelectAll)->text(), u"Select &All\tCtrl+A"_s);
        QStringList menuTexts;
        // The context menu runs its own event loop inside the sendEvent below, which does not
        // return until the menu closes. The timer is therefore set beforehand: it fires within
        // that loop, notes the texts and closes the menu.
        QTimer::singleShot(0, [&menuTexts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // If no menu has opened, the list of texts stays empty and the checks after sendEvent
            // fail.
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                menuTexts << action->text();
            menu->close();
        });
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), list->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(list, &menuKey);
        QVERIFY(menuTexts.contains(u"&Copy Link\tCtrl+C"_s));
        QVERIFY(menuTexts.contains(u"Select &All\tCtrl+A"_s));

        // The URL tree copies its selected URL.
        QTreeView* tree = frame.URLTree()->Tree();
        tree->setFocus();
        // The first record is the tree's top item and the others are its children, so child row 2
        // is p3 and not p2.
        const QModelIndex child = frame.URLTree()->Model()->index(2, 0, tree->model()->index(0, 0));
        tree->selectionModel()->setCurrentIndex(child, QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"http://example.com/p3"_s);
    }

    void keysMoveThroughRowsAsInAList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("currentColumn");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("Home: the first row") << int(Qt::Key_Home) << 0 << 0 << 0 << QList<int>{0};
        QTest::newRow("End: the last row") << int(Qt::Key_End) << 0 << 4 << 0 << QList<int>{4};
        // The test starts with row 2 current and selected, so extending up to the first row
        // selects 0, 1 and 2.
        QTest::newRow("Shift+Home: up to the first row")
            << int(Qt::Key_Home) << int(Qt::ShiftModifier) << 0 << 0 << QList<int>{0, 1, 2};
        QTest::newRow("Right: the row stays") << int(Qt::Key_Right) << 0 << 2 << 0 << QList<int>{2};
        QTest::newRow("Left: the row stays") << int(Qt::Key_Left) << 0 << 2 << 0 << QList<int>{2};
        QTest::newRow("Down: the next row") << int(Qt::Key_Down) << 0 << 3 << 0 << QList<int>{3};
    }

    // Rows, not cells: the keys move between rows and Tab leaves the list.
    void keysMoveThroughRowsAsInAList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ProgramFixture program;
        QVERIFY(program.Start());
        SearchOf(program, 5);
        CMainFrame& frame = program.Frame();
        CURLListView* list = frame.URLList();
        frame.activateWindow();
        list->setFocus();
        list->selectionModel()->setCurrentIndex(list->Model()->index(2, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // QTEST compares the value with the named column of the current data row, so the expected
        // values need no QFETCH.
        QTEST(list->currentIndex().row(), "currentRow");
        QTEST(list->currentIndex().column(), "currentColumn");
        QList<int> selected;
        // The rows are compared as a sequence, so SelectedRows() has to give them in ascending
        // order for the Shift+Home case.
        for (int row : list->SelectedRows())
            selected << row;
        QTEST(selected, "selected");

        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(!list->hasFocus());
    }

    void listKeepsItsPlaceWhileRecordsArrive_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("selectRow");
        // A sort column of -1 means that no sort is set and the list stays in stored order.
        QTest::newRow("list order, a row selected") << -1 << true;
        QTest::newRow("list order, nothing selected") << -1 << false;
        // With the highest ID first, new records go in above the rows on view. Keeping the scroll
        // value alone would let the visible records slide down.
        QTest::newRow("sorted, new rows above") << int(URLListModel::ColumnID) << true;
    }

    void listKeepsItsPlaceWhileRecordsArrive()
    {
        QFETCH(int, sortColumn);
        QFETCH(bool, selectRow);
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = SearchOf(program, 300);
        CURLListView* list = program.Frame().URLList();
        URLListModel* model = list->Model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        if (sortColumn >= 0)
            list->header()->setSortIndicator(sortColumn, Qt::DescendingOrder); // newest first
        const QModelIndex middle = model->index(150, 0);
        // Row 150 of 300 has enough rows below it to be scrolled right to the top.
        list->scrollTo(middle, QAbstractItemView::PositionAtTop);
        if (selectRow)
            list->selectionModel()->select(middle, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        // The place is remembered as a record and not as a row. In the sorted case the 500 new
        // rows push row 150 down to row 650, while the pointer still names the same record.
        const CURLItem* top = model->RecordAt(list->indexAt(QPoint(0, 0)).row());
        CURLItem* chosen = model->RecordAt(150);
        QVERIFY(top && chosen);

        CURLItem* root = search.URLItems.front().get();
        for (int i = 0; i < 500; ++i) {
            program.AddRecord(search, "http://example.com/new" + std::to_string(i), root);
            // Events are handled after every fiftieth record, ten times in all, so the list has to
            // hold its place over several rounds of updates and not just one.
            if (i % 50 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        QCOMPARE(model->rowCount(), 800);
        QCOMPARE(model->RecordAt(list->indexAt(QPoint(0, 0)).row()), top);
        QCOMPARE(list->SelectedRecords(), selectRow ? std::vector<CURLItem*>{chosen} : std::vector<CURLItem*>{});

        // From the end of the list, new rows are followed.
        list->scrollToBottom();
        QApplication::processEvents();
        program.AddRecord(search, "http://example.com/last", root);
        QApplication::processEvents();
        const QScrollBar* bar = list->verticalScrollBar();
        // The bar's maximum has grown with the new row, so a list that merely kept its old scroll
        // value would now stop short of the end.
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(model->index(model->rowCount() - 1, 0))));
        // Sorted by descending ID, the new record is at the top, so it is the last row only when
        // the list is in stored order.
        if (sortColumn < 0)
            QCOMPARE(model->RecordAt(model->rowCount() - 1)->URL, std::string("http://example.com/last"));
    }

    void urlTreeLeavesTheUsersChoiceAlone()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        CQueryItem& search = SearchOf(program, 4);
        CURLListFormView* view = program.Frame().URLTree();
        QTreeView* tree = view->Tree();
        URLTreeModel* model = view->Model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Plays the part of the crawl: marks one record as loading and announces it. Of the two
        // stars, the first gives the owning pointer in the list and the second the record itself.
        const auto loading = [&](int index) {
            CURLItem& record = **std::next(search.URLItems.begin(), index);
            record.State = URLState::Loading;
            CUpdateHint hint{std::next(search.URLItems.begin(), index)};
            program.Document().UpdateAllViews(nullptr, Hint::ItemChanged, &hint);
            return &record;
        };
        // Nothing chosen yet: the crawl moves the selection along.
        CURLItem* first = loading(1);
        QCOMPARE(view->SelectedRecord(), first);
        // The user picks an item: the crawl's next page turns bold but the selection stays.
        const QModelIndex picked = model->IndexOf(search.URLItems.front().get());
        // A real mouse click is sent, and not a call to the selection model, because the tree has
        // to tell the user's choice from a selection made by the program.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(picked).center());
        QCOMPARE(view->SelectedRecord(), search.URLItems.front().get());
        CURLItem* second = loading(2);
        QCOMPARE(view->SelectedRecord(), search.URLItems.front().get());
        QVERIFY(model->IndexOf(second).data(Qt::FontRole).value<QFont>().bold());
        // The next Start hands the selection back to the crawl (as the command reports it ran).
        Q_EMIT program.Frame().Actions().executed(Command::Start);
        CURLItem* third = loading(3);
        // The selection moves with the crawl again, although the user's earlier click had held it
        // in place for the second page.
        QCOMPARE(view->SelectedRecord(), third);
    }

    void columnsComeBackAfterARestart()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        SearchOf(program, 3);
        CMainFrame& frame = program.Frame();
        QHeaderView* header = frame.URLList()->header();
        header->resizeSection(URLListModel::ColumnURL, 333);
        // moveSection counts visual positions for both arguments, so the column's present position
        // has to be looked up first.
        header->moveSection(header->visualIndex(URLListModel::ColumnTitle), 0);
        header->setSectionHidden(URLListModel::ColumnKeywords, true);
        QVERIFY(header->isSectionHidden(URLListModel::ColumnTime)); // hidden at first
        header->setSectionHidden(URLListModel::ColumnTime, false);
        header->setSortIndicator(URLListModel::ColumnURL, Qt::DescendingOrder);
        frame.InnerSplitter()->setSizes({170, 500});
        program.Document().SetModifiedFlag(false); // no question about saving
        // Closing the window is what writes the layout to the settings. The store is read directly
        // afterwards, before anything is shown again.
        QVERIFY(program.Close());
        SettingsStore& settings = program.App().Settings();
        // The text lists the columns' own numbers from left to right. The title, number 3, was
        // moved to the front, and the others keep their order behind it.
        QVERIFY(settings.Get(Settings::URLListColumns.order).starts_with("3,0,1,2,4,5,6"));

        // Everything back to how a first start has it, then shown again from the store.
        header->resizeSection(URLListModel::ColumnURL, 200);
        // This takes the title from the front back to position 3, its own number, which restores
        // the first order. Every value changed here differs from the stored one, so the checks
        // below can pass only if the store was read.
        header->moveSection(0, 3);
        header->setSectionHidden(URLListModel::ColumnKeywords, false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        // Showing the window again applies the stored layout; the test does not call
        // RestoreColumns for this list.
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(header->sectionSize(URLListModel::ColumnURL), 333);
        QCOMPARE(header->logicalIndex(0), int(URLListModel::ColumnTitle));
        QVERIFY(header->isSectionHidden(URLListModel::ColumnKeywords));
        QCOMPARE(header->sortIndicatorSection(), int(URLListModel::ColumnURL));
        // The model is asked as well as the header, because an arrow in the right place does not
        // prove that the rows are sorted.
        QCOMPARE(frame.URLList()->Model()->SortColumn(), int(URLListModel::ColumnURL));
        QCOMPARE(frame.URLList()->Model()->SortOrder(), Qt::DescendingOrder);
        QCOMPARE(frame.InnerSplitter()->sizes().value(0), 170);

        // A list made afresh, as at the next start, takes the same layout from the store.
        CURLListView fresh(
            ViewContext{frame.Document(), frame.Prompts(), frame.Actions(), [] { return false; }, nullptr, {}});
        // A new list starts at the built-in width of 200. The stored layout arrives with
        // RestoreColumns.
        QCOMPARE(fresh.header()->sectionSize(URLListModel::ColumnURL), 200);
        fresh.RestoreColumns(settings);
        QCOMPARE(fresh.header()->sectionSize(URLListModel::ColumnURL), 333);
        QCOMPARE(fresh.header()->logicalIndex(0), int(URLListModel::ColumnTitle));
        QVERIFY(fresh.header()->isSectionHidden(URLListModel::ColumnKeywords));
        // A column shown by the user stays shown; the others hidden at first stay hidden.
        QVERIFY(!fresh.header()->isSectionHidden(URLListModel::ColumnTime));
        QVERIFY(fresh.header()->isSectionHidden(URLListModel::ColumnDepth));
        QCOMPARE(fresh.Model()->SortColumn(), int(URLListModel::ColumnURL));

        // The header's menu shows and hides columns; the last shown one cannot go.
        QMenu menu;
        ListColumnLayout::FillColumnMenu(menu, *header);
        // Hidden columns have an entry too, unchecked, since the menu is the way to bring them
        // back.
        QCOMPARE(menu.actions().size(), URLListModel::ColumnCount);
        // The entries follow the order on screen and not the column numbers, so the action is
        // looked up by the column's visual position.
        QAction* keywords = menu.actions().at(header->visualIndex(URLListModel::ColumnKeywords));
        QVERIFY(!keywords->isChecked());
        keywords->trigger();
        QVERIFY(!header->isSectionHidden(URLListModel::ColumnKeywords));
    }
};

// QTEST_MAIN defines main(), so these tests form a program of their own, separate from any other
// test file that uses the macro.
QTEST_MAIN(URLListHabitsTest)
#include "URLListHabitsTest.moc"
