/*
 * Drives the search properties dialog as a user would and checks what reaches the search behind
 * it. A test builds a CQueryItem and hands it to Edit with a callback; the callback fills boxes
 * found by object name and must press OK or Cancel, since Edit returns only once the dialog has
 * closed. The values come back as optional fields, which Edit applies to the search, so the tests
 * compare the search itself afterwards. Messages go to a scripted prompter that answers and
 * records them, and settings live in a temporary store; both are new for each test.
 */
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "records/CQueryItem.h"
#include "search/ui/CSearchPropSheet.h"
#include "support/DialogTestSupport.h"
#include "widgets/NumberSpinEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// A search with one record per given length; the first `done` records are done.
CQueryItem MakeSearch(std::initializer_list<int32_t> lengths, int done)
{
    // The limits differ from one another, so a value that landed in the wrong field would show up
    // in the comparisons.
    CQueryItem search;
    search.Name = "Garden";
    search.URL = "http://example.org/";
    search.MaxDepthLevel = 4;
    search.MaxPages = 300;
    search.MaxKBytes = 2000;
    int32_t id = 0;
    for (int32_t length : lengths) {
        auto item = std::make_unique<CURLItem>();
        // id is raised here, before the State line reads it, so there it is a count starting at 1.
        // With done = 1, the item with ID 0 sees id = 1 and is Done; the item with ID 1 sees id =
        // 2 and is Waiting.
        item->ID = id++;
        item->Length = length;
        item->State = id <= done ? URLState::Done : URLState::Waiting;
        search.URLItems.push_back(std::move(item));
    }
    return search;
}

} // namespace

class SearchPropertiesTest : public QObject
{
    Q_OBJECT

private:
    // The sheet works on references into these two, so they must outlive it. They do, because the
    // sheet is a local of Edit.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    // Runs the sheet on the search; edit acts on the open sheet. On OK the search takes the new values,
    // as the document gives them to it.
    int Edit(CQueryItem& search, std::function<void(QWidget*)> edit)
    {
        CSearchPropSheet sheet(m_settings->Store(), *m_prompter);
        // The callback has to be in place before EditSearch, which blocks until the dialog closes;
        // after that call there would be no open sheet to act on.
        WhenModal([edit](QWidget* dialog) { edit(dialog); });
        const std::optional<SearchFields> fields = sheet.EditSearch(search);
        // No fields means the dialog was cancelled. ApplyTo is then skipped, so the search keeps
        // its old values.
        if (!fields)
            return QDialog::Rejected;
        fields->ApplyTo(search);
        return QDialog::Accepted;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so recorded
    // questions and changed settings don't carry over from one row to the next.
    void init()
    {
        m_settings = std::make_unique<TempSettings>();
        m_prompter = std::make_unique<ScriptedPrompter>(PromptAnswer::Ok);
    }

    void showsTheResultsOfTheSearch_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("visited");
        QTest::addColumn<QString>("kbytes");
        // clang-format off
        QTest::newRow("4 of 10 done") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 4 << "4 of 10" << "0";
        // The lengths are added up before the division by 1024: 1023 + 1 = 1024 bytes gives 1.
        // Dividing item by item would give 0 + 0 = 0. The next row shows that the result is
        // rounded down.
        QTest::newRow("1023 and 1 bytes") << QList<int>{1023, 1} << 2 << "2 of 2" << "1";
        QTest::newRow("1023 bytes") << QList<int>{1023} << 0 << "0 of 1" << "0";
        QTest::newRow("no items") << QList<int>{} << 0 << "0 of 0" << "0";
        // 3 * 2147483647 = 6442450941 bytes, which needs a 64-bit sum. Divided by 1024 that is
        // just under 6291456, so 6291455 is shown.
        QTest::newRow("beyond 32 bits") << QList<int>{2147483647, 2147483647, 2147483647} << 3 << "3 of 3" << "6291455";
        // clang-format on
    }

    void showsTheResultsOfTheSearch()
    {
        QFETCH(QList<int>, lengths);
        QFETCH(int, done);
        QFETCH(QString, visited);
        QFETCH(QString, kbytes);
        // MakeSearch takes an initializer_list, which cannot be built from a list known only at
        // run time, so the search starts empty and the loop adds the items.
        CQueryItem search = MakeSearch({}, 0);
        for (int length : lengths) {
            auto item = std::make_unique<CURLItem>();
            item->Length = length;
            // The size is read before the push and so is the index of the new item, starting at 0.
            // That is why the test is < here and <= in MakeSearch.
            item->State = int(search.URLItems.size()) < done ? URLState::Done : URLState::Waiting;
            search.URLItems.push_back(std::move(item));
        }
        // Copied out of the callback, because the sheet and its boxes are gone when Edit returns.
        QString shownVisited, shownKBytes;
        const int result = Edit(search, [&](QWidget* sheet) {
            shownVisited = Child<QLineEdit>(sheet, "pagesVisitedEdit")->text();
            shownKBytes = Child<QLineEdit>(sheet, "downloadedEdit")->text();
            // Limited to one row, as the picture has a fixed name and each further row would save
            // under it again.
            if (QByteArray(QTest::currentDataTag()) == "4 of 10 done")
                SaveScreenshot(sheet, QStringLiteral("search-properties"));
            Child<QPushButton>(sheet, "cancelButton")->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(shownVisited, visited);
        QCOMPARE(shownKBytes, kbytes);
    }

    void okWritesTheEditsBack()
    {
        CQueryItem search = MakeSearch({10, 20}, 1);
        const int result = Edit(search, [](QWidget* sheet) {
            QCOMPARE(Child<QLineEdit>(sheet, "nameEdit")->text(), QStringLiteral("Garden"));
            QCOMPARE(Child<NumberSpinEdit>(sheet, "depthEdit")->text(), QStringLiteral("4"));
            Child<QLineEdit>(sheet, "nameEdit")->setText(QStringLiteral("Garden tools"));
            // The URL box is multi-line; a line break is accepted here.
            Child<QPlainTextEdit>(sheet, "urlEdit")->setPlainText(QStringLiteral("http://example.org/\nsecond"));
            Child<NumberSpinEdit>(sheet, "depthEdit")->SetText(QStringLiteral("7"));
            // One step is 100 pages here, from 300 to 400, and 500 kilobytes in the next box, from
            // 2000 down to 1500. The checks below depend on these step sizes.
            Child<NumberSpinEdit>(sheet, "pagesEdit")->stepBy(1);
            Child<NumberSpinEdit>(sheet, "kbytesEdit")->stepBy(-1);
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(search.Name, std::string("Garden tools"));
        QCOMPARE(search.URL, std::string("http://example.org/\nsecond"));
        QCOMPARE(search.MaxDepthLevel, 7);
        QCOMPARE(search.MaxPages, 400);
        QCOMPARE(search.MaxKBytes, 1500);
        // Applying the fields leaves the results already gathered in place.
        QCOMPARE(search.URLItems.size(), size_t(2));
    }

    void namesCountCharactersNotBytes()
    {
        // 255 Cyrillic letters are 510 bytes but 255 characters: a name like any other.
        CQueryItem search = MakeSearch({}, 0);
        const QString name(255, QChar(0x0416));
        const int result = Edit(search, [&name](QWidget* sheet) {
            Child<QLineEdit>(sheet, "nameEdit")->setText(name);
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // An empty list shows that OK went through without a message. 255 is the longest name
        // accepted; the rows for 256 below cover the other side of the limit.
        QVERIFY(m_prompter->Questions().empty());
        QCOMPARE(search.Name, name.toStdString());
    }

    void okNeedsNameAndURL()
    {
        CQueryItem search = MakeSearch({}, 0);
        // Collected while the sheet is open and compared as one list afterwards: enabled at first,
        // off without a name, on again after one typed letter, off without a URL.
        QList<bool> states;
        Edit(search, [&states](QWidget* sheet) {
            auto* ok = Child<QPushButton>(sheet, "okButton");
            states << ok->isEnabled();
            Child<QLineEdit>(sheet, "nameEdit")->clear();
            states << ok->isEnabled();
            QTest::keyClicks(Child<QLineEdit>(sheet, "nameEdit"), QStringLiteral("x"));
            states << ok->isEnabled();
            Child<QPlainTextEdit>(sheet, "urlEdit")->clear();
            states << ok->isEnabled();
            Child<QPushButton>(sheet, "cancelButton")->click();
        });
        QCOMPARE(states, (QList<bool>{true, false, true, false}));
    }

    void badValuesKeepTheSheetOpen_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("depth 0") << "depthEdit" << "0" << "Please enter an integer between 1 and 20.";
        QTest::newRow("depth 21") << "depthEdit" << "21" << "Please enter an integer between 1 and 20.";
        // Text that gives no int at all gets the message without a range. The next row does too,
        // since 3000000000 is above the largest int, 2147483647.
        QTest::newRow("pages empty") << "pagesEdit" << "" << "Please enter an integer.";
        QTest::newRow("kbytes past int") << "kbytesEdit" << "3000000000" << "Please enter an integer.";
        QTest::newRow("name of 256") << "nameEdit" << QString(256, QLatin1Char('n')) << "Please enter no more than 255 characters.";
        QTest::newRow("Cyrillic name of 256") << "nameEdit" << QString(256, QChar(0x0416)) << "Please enter no more than 255 characters.";
        // clang-format on
    }

    void badValuesKeepTheSheetOpen()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CQueryItem search = MakeSearch({}, 0);
        bool stayedOpen = false;
        const int result = Edit(search, [&](QWidget* sheet) {
            // The boxes are of different classes, so the box is fetched as a plain QWidget and
            // SetBoxText deals with the kind.
            SetBoxText(Child<QWidget>(sheet, box.toLatin1().constData()), text);
            Child<QPushButton>(sheet, "okButton")->click();
            // Has to be read between the two clicks. click() runs the OK handler before it
            // returns, so a sheet still visible here has refused the value, and Cancel then ends
            // the modal run.
            stayedOpen = sheet->isVisible();
            Child<QPushButton>(sheet, "cancelButton")->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(QString::fromStdString(m_prompter->Questions().at(0).text), message);
        QCOMPARE(search.Name, std::string("Garden"));
        QCOMPARE(search.MaxDepthLevel, 4);
    }

    void cancelLeavesTheSearchAlone()
    {
        CQueryItem search = MakeSearch({}, 0);
        // A lone 0xE9 byte is not valid UTF-8, so reading it as UTF-8 and writing it back could
        // not give the same byte. The comparison below would notice even a rewrite of the old
        // name.
        search.Name = "caf\xe9"; // Latin-1, not UTF-8
        const int result = Edit(search, [](QWidget* sheet) {
            Child<QLineEdit>(sheet, "nameEdit")->setText(QStringLiteral("changed"));
            Child<QPushButton>(sheet, "cancelButton")->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(search.Name, std::string("caf\xe9"));
    }

    void aURLWithoutSchemeGetsHttp()
    {
        CQueryItem search = MakeSearch({}, 0);
        const int result = Edit(search, [](QWidget* sheet) {
            Child<QPlainTextEdit>(sheet, "urlEdit")->setPlainText(QStringLiteral("example.org/docs/"));
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(search.URL, std::string("http://example.org/docs/"));
        // The added scheme is http, so the question about https pages is not asked.
        QVERIFY(m_prompter->Questions().empty());
    }

    void anHttpsURLOffersToTurnHttpsOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("httpsAfter");
        QTest::newRow("yes") << int(PromptAnswer::Yes) << 1;
        QTest::newRow("no") << int(PromptAnswer::No) << 0;
    }

    void anHttpsURLOffersToTurnHttpsOn()
    {
        QFETCH(int, answer);
        QFETCH(int, httpsAfter);
        // The answer must be scripted before the sheet runs, because the question comes up while
        // OK is being handled.
        m_prompter->Script(PromptAnswer(answer));
        CQueryItem search = MakeSearch({}, 0);
        const int result = Edit(search, [](QWidget* sheet) {
            Child<QPlainTextEdit>(sheet, "urlEdit")->setPlainText(QStringLiteral("https://example.org/"));
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // The answer decides only the setting. With Yes or No alike the sheet closes with OK and
        // the https URL is kept.
        QCOMPARE(search.URL, std::string("https://example.org/"));
        QCOMPARE(m_prompter->Questions().size(), size_t(1));
        QCOMPARE(m_prompter->Questions()[0].text, std::string("Fetch https pages is off. Turn it on?"));
        QCOMPARE(m_settings->Store().Get(Settings::AllowHTTPS), httpsAfter);
    }

    // OK without an edit must hand back the name's original bytes, not the text shown in the box.
    // Converting the invalid byte for display loses it, so a name built from the box would differ.
    void untouchedTextKeepsItsBytes()
    {
        CQueryItem search = MakeSearch({}, 0);
        search.Name = "caf\xe9";
        const int result = Edit(search, [](QWidget* sheet) { Child<QPushButton>(sheet, "okButton")->click(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(search.Name, std::string("caf\xe9"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The .moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SearchPropertiesTest)
#include "SearchPropertiesTest.moc"
