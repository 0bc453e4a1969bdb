/*
 * Opens the properties dialog on records made by hand and checks what it shows, what it hands back
 * and how it behaves while open. The steps for an open dialog are queued first, then run while the
 * dialog blocks; texts are copied out at that point and mostly compared after it has closed. On OK
 * the dialog returns a set of fields, and the record changes when those are applied to it;
 * otherwise it returns nothing. Every test starts from the same parent and record, set up anew
 * beforehand.
 */
#include "platform/ScriptedPrompter.h"
#include "records/CQueryItem.h"
#include "records/CURLItem.h"
#include "support/DialogTestSupport.h"
#include "views/CURLPropertiesDlg.h"
#include "views/URLListModel.h"
#include "views/URLTreeModel.h"
#include "widgets/CHyperLink.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The shared record points to the shared parent by a plain pointer, so both are members and live
// as long as the test object. Tests that need several linked records build a search of their own.
class URLPropertiesTest : public QObject
{
    Q_OBJECT

private:
    // Answers the dialog's questions without showing them and keeps them for checking. It is
    // replaced before each test, so the first question recorded belongs to the running test.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    CURLItem m_parent;
    CURLItem m_record;

    // Runs the dialog on the record and, on OK, hands the edits to the record as the document does.
    int Run(CURLItem& record, std::function<void(QWidget*)> act)
    {
        CURLPropertiesDlg dialog(*m_prompter);
        // Has to come before dialog.Run, which does not return while the dialog is open.
        WhenModal(std::move(act));
        // An empty result means the dialog ended without OK. The record is then left untouched and
        // the outcome is reported as Rejected.
        const std::optional<URLFields> fields = dialog.Run(record);
        if (!fields)
            return QDialog::Rejected;
        fields->ApplyTo(record);
        return QDialog::Accepted;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row, so changes a
    // test makes to the record do not reach the next one.
    void init()
    {
        m_prompter = std::make_unique<ScriptedPrompter>(PromptAnswer::Ok);
        m_parent = CURLItem{};
        m_parent.URL = "http://example.org/";
        m_record = CURLItem{};
        // IDs count from zero while the dialog counts from one, so this record is shown as number
        // 42.
        m_record.ID = 41;
        m_record.Parent = &m_parent;
        // The ampersand is there on purpose: a text taken as markup or as a button caption would
        // lose or change it.
        m_record.URL = "http://example.org/tools?a=1&b=2";
        m_record.Name = "Tools";
        m_record.Title = "Garden tools";
        m_record.Keywords = "spade, rake";
        m_record.Description = "Everything for the garden";
    }

    // Supplies the rows for the test of the same name without _data. The values of a row must
    // follow the columns in order and type. A status of 0 must be shown as an empty box.
    void showsTheStatusAndTheError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("httpsAllowed");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("hint");
        QTest::newRow("ok") << 200 << int(URLCode::Ok) << "http://example.org/" << false << "200 OK"
                            << "" << false;
        QTest::newRow("not found") << 404 << int(URLCode::Ok) << "http://example.org/" << false << "404 Not Found"
                                   << "" << false;
        // A status without a known phrase is shown as the bare number.
        QTest::newRow("unknown status") << 599 << int(URLCode::Ok) << "http://example.org/" << false << "599"
                                        << "" << false;
        QTest::newRow("no answer") << 0 << int(URLCode::NameNotResolved) << "http://example.org/" << false << ""
                                   << "12007: the server name could not be resolved" << false;
        // This row and the next differ only in whether https is allowed. The error is the same in
        // both, but the hint about the setting must appear only while the setting is off.
        QTest::newRow("https off") << 0 << int(URLCode::UnsupportedScheme) << "https://example.org/" << false << ""
                                   << "12005: the address is not an http address the program fetches" << true;
        QTest::newRow("https on") << 0 << int(URLCode::UnsupportedScheme) << "https://example.org/" << true << ""
                                  << "12005: the address is not an http address the program fetches" << false;
    }

    // Creates the dialog itself instead of using Run, because the https setting has to be given to
    // it before it opens.
    void showsTheStatusAndTheError()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, url);
        QFETCH(bool, httpsAllowed);
        m_record.Status = status;
        m_record.Code = URLCode(code);
        m_record.State = URLState::Done;
        m_record.URL = url.toStdString();
        QString shownStatus, shownError;
        bool hintShown = false;
        CURLPropertiesDlg dialog(*m_prompter);
        dialog.SetHttpsAllowed(httpsAllowed);
        WhenModal([&](QWidget* shown) {
            shownStatus = Child<QLineEdit>(shown, "statusEdit")->text();
            shownError = Child<QLineEdit>(shown, "errorEdit")->text();
            QVERIFY(Child<QLineEdit>(shown, "statusEdit")->isReadOnly());
            QLabel* hint = Child<QLabel>(shown, "httpsHintLabel");
            // Visibility has to be read while the dialog is open, since a label in a closed window
            // is not visible whatever the dialog decided.
            hintShown = hint->isVisible() && hint->text().contains(u"Fetch https pages"_s);
            Child<QPushButton>(shown, "cancelButton")->click();
        });
        // The result is ignored: the steps end with Cancel, and just the texts read on the way
        // matter.
        dialog.Run(m_record);
        QTEST(shownStatus, "statusText");
        QTEST(shownError, "errorText");
        QTEST(hintShown, "hint");
    }

    // Covers no redirect, a redirect that reached a page, and one that went round in a loop. In
    // the last the redirect and the error are both filled in, so neither may hide the other.
    void showsWhereRedirectsLed_data()
    {
        QTest::addColumn<int>("redirect");
        QTest::addColumn<QString>("finalURL");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("redirectText");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("none") << 0 << "" << int(URLCode::Ok) << ""
                              << "";
        QTest::newRow("chain") << 301 << "http://example.org/tools/index.html" << int(URLCode::Ok)
                               << "301 Moved Permanently"
                               << "";
        QTest::newRow("loop") << 302 << "http://example.org/again" << int(URLCode::RedirectLoop) << "302 Found"
                              << "13005: redirect loop: a redirect led back to an address already visited";
    }

    void showsWhereRedirectsLed()
    {
        QFETCH(int, redirect);
        QFETCH(QString, finalURL);
        QFETCH(int, code);
        m_record.State = URLState::Done;
        m_record.Status = 200;
        m_record.Redirect = redirect;
        m_record.FinalURL = finalURL.toStdString();
        m_record.Code = URLCode(code);
        QString shownRedirect, shownFinalURL, shownError;
        // Goes through Run and ends with OK, so the returned fields really are applied to the
        // record. Without that, the checks at the end that the redirect is unchanged would prove
        // nothing.
        Run(m_record, [&](QWidget* dialog) {
            auto* redirectEdit = Child<QLineEdit>(dialog, "redirectEdit");
            auto* finalEdit = Child<QLineEdit>(dialog, "finalUrlEdit");
            QVERIFY(redirectEdit->isReadOnly());
            QVERIFY(finalEdit->isReadOnly());
            shownRedirect = redirectEdit->text();
            shownFinalURL = finalEdit->text();
            shownError = Child<QLineEdit>(dialog, "errorEdit")->text();
            // One picture is enough, so it is taken for the one row with status 301.
            if (redirect == 301)
                SaveScreenshot(dialog, QStringLiteral("url-properties-redirect"));
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QTEST(shownRedirect, "redirectText");
        QCOMPARE(shownFinalURL, finalURL);
        QTEST(shownError, "errorText");
        // Shown only: OK leaves them as the fetch left them.
        QCOMPARE(m_record.Redirect, redirect);
        QCOMPARE(QString::fromStdString(m_record.FinalURL), finalURL);
    }

    // Reads the seven boxes in a fixed order and compares them as one list, so a failure points to
    // the first box that differs. The number and the referrer are read-only because they are not
    // among the edited texts.
    void showsTheRecord()
    {
        QStringList shown;
        QString urlTarget, referrerTarget;
        Run(m_record, [&](QWidget* dialog) {
            for (const char* name :
                 {"numberEdit", "urlEdit", "nameEdit", "titleEdit", "keywordsEdit", "descriptionEdit", "referrerEdit"})
                shown << Child<QLineEdit>(dialog, name)->text();
            // The link's target is checked apart from the box beside it, since the two could be
            // filled differently.
            urlTarget = QString::fromStdString(Child<CHyperLink>(dialog, "urlLink")->LinkTarget());
            referrerTarget = QString::fromStdString(Child<CHyperLink>(dialog, "referrerLink")->LinkTarget());
            QVERIFY(Child<QLineEdit>(dialog, "numberEdit")->isReadOnly());
            QVERIFY(Child<QLineEdit>(dialog, "referrerEdit")->isReadOnly());
            SaveScreenshot(dialog, QStringLiteral("url-properties"));
        });
        // ID 41 appears as 42, and the referrer is the address of the parent record.
        QCOMPARE(shown, (QStringList{u"42"_s, u"http://example.org/tools?a=1&b=2"_s, u"Tools"_s, u"Garden tools"_s,
                                     u"spade, rake"_s, u"Everything for the garden"_s, u"http://example.org/"_s}));
        QCOMPARE(urlTarget, QStringLiteral("http://example.org/tools?a=1&b=2"));
        QCOMPARE(referrerTarget, QStringLiteral("http://example.org/"));
    }

    // Without a parent, the referrer box, its link target and its tooltip must all be empty. The
    // number also checks the low end of the count: ID 0 is shown as 1.
    void aStartURLHasNoReferrer()
    {
        m_record.Parent = nullptr;
        m_record.ID = 0;
        QString number, referrer, tooltip;
        Run(m_record, [&](QWidget* dialog) {
            number = Child<QLineEdit>(dialog, "numberEdit")->text();
            referrer = Child<QLineEdit>(dialog, "referrerEdit")->text();
            tooltip = Child<CHyperLink>(dialog, "referrerLink")->toolTip();
            QVERIFY(Child<CHyperLink>(dialog, "referrerLink")->LinkTarget().empty());
        });
        QCOMPARE(number, QStringLiteral("1"));
        QCOMPARE(referrer, QString());
        QCOMPARE(tooltip, QString());
    }

    void theResultSaysHowTheFetchEnded()
    {
        struct Case {
            URLState state;
            URLCode code;
            QString shown;
        };
        // Waiting is shown although the code is Ok, so the state counts before the code. For a
        // finished record the code decides between Done and a reason with its number.
        const Case cases[] = {
            {URLState::Waiting, URLCode::Ok, u"Waiting"_s},
            {URLState::Done, URLCode::Ok, u"Done"_s},
            {URLState::Done, URLCode::RobotsDisallowed, u"Refused by robots.txt (13001)"_s},
            {URLState::Done, URLCode::RobotsUnreachable,
             u"Not fetched: the host's robots.txt could not be read (13002)"_s},
        };
        // The same record is used for every case and keeps the last one afterwards: Done with
        // RobotsUnreachable. The tooltip check below relies on that.
        for (const Case& c : cases) {
            m_record.State = c.state;
            m_record.Code = c.code;
            QString result;
            Run(m_record, [&](QWidget* dialog) {
                result = Child<QLineEdit>(dialog, "resultEdit")->text();
                QVERIFY(Child<QLineEdit>(dialog, "resultEdit")->isReadOnly());
            });
            QCOMPARE(result, c.shown);
        }

        // The URL tree's and list's tooltip say why, as plain text.
        CQueryItem search;
        // The address contains markup, while the expected tooltip is the reason alone, so nothing
        // of the address may get into it.
        m_record.URL = "http://example.org/<b>bold</b>";
        // Without a parent the copy made next is a root of the tree, where index(0, 0) finds it.
        m_record.Parent = nullptr;
        // The search owns a copy of the record. The models work on that copy, and the search is
        // declared before them, so it outlives them.
        search.URLItems.push_back(std::make_unique<CURLItem>(m_record));
        URLTreeModel model;
        model.Rebuild(&search);
        URLListModel list;
        list.Reset({search.URLItems.front().get()});
        // Both models are held to the same text, so the tree and the list cannot drift apart in
        // how they explain a failure.
        for (const QVariant& shown : {model.data(model.index(0, 0), Qt::ToolTipRole),
                                      list.data(list.index(0, URLListModel::ColumnID), Qt::ToolTipRole)})
            QCOMPARE(shown.toString(), u"13002: not fetched: the host's robots.txt could not be read"_s);
    }

    // Edits three of the five boxes and leaves the title and the keywords, so it shows both that
    // edits arrive and that an untouched title stays as it was.
    void okWritesTheFiveTextsBack()
    {
        const int result = Run(m_record, [](QWidget* dialog) {
            Child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Spades"));
            Child<QLineEdit>(dialog, "urlEdit")->setText(QStringLiteral("http://example.org/spades"));
            Child<QLineEdit>(dialog, "descriptionEdit")->setText(QStringLiteral("Caf\u00e9"));
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(m_record.Name, std::string("Spades"));
        QCOMPARE(m_record.URL, std::string("http://example.org/spades"));
        QCOMPARE(m_record.Title, std::string("Garden tools"));
        // The box holds one character, é, and the record stores its UTF-8 form, the two bytes C3
        // A9.
        QCOMPARE(m_record.Description, std::string("Caf\xc3\xa9"));
        // The ID and the parent are shown in the dialog but are not among the texts written back,
        // so OK must not change them.
        QCOMPARE(m_record.ID, 41);
        QCOMPARE(m_parent.URL, std::string("http://example.org/"));
    }

    void cancelLeavesTheRecord()
    {
        // The byte E9 on its own is not valid UTF-8, so the title cannot pass through a text box
        // and come back the same.
        m_record.Title = "caf\xe9"; // not UTF-8
        const int result = Run(m_record, [](QWidget* dialog) {
            Child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Spades"));
            Child<QPushButton>(dialog, "cancelButton")->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(m_record.Name, std::string("Tools"));
        // OK without edits keeps bytes that are not UTF-8 as they were.
        Run(m_record, [](QWidget* dialog) { Child<QPushButton>(dialog, "okButton")->click(); });
        // Decoding that byte as UTF-8 gives a replacement character, which would be stored as
        // three other bytes. The original byte survives only if an unedited box does not overwrite
        // its field.
        QCOMPARE(m_record.Title, std::string("caf\xe9"));
    }

    // A stored name may be longer than the 255 characters the dialog accepts. It must be neither
    // cut silently nor saved: OK asks for a shorter name, keeps the dialog open and puts the focus
    // on the box.
    void anOverlongNameIsShownWholeButRefusedUntilShortened()
    {
        m_record.Name = std::string(300, 'n');
        int shownLength = 0;
        bool stayedOpen = false;
        const int result = Run(m_record, [&](QWidget* dialog) {
            auto* name = Child<QLineEdit>(dialog, "nameEdit");
            shownLength = int(name->text().size());
            // click() runs the whole refusal, including the scripted answer to the message, before
            // it returns. The next line can therefore tell whether the dialog stayed open.
            Child<QPushButton>(dialog, "okButton")->click();
            stayedOpen = dialog->isVisible();
            QVERIFY(name->hasFocus());
            // Shortening is allowed, growing is not.
            name->setCursorPosition(300);
            QTest::keyClick(name, Qt::Key_Backspace);
            // Backspace has brought the name from 300 to 299 characters. The typed x would make it
            // longer again, so it is refused and the length stays at 299.
            QTest::keyClicks(name, QStringLiteral("x"));
            QCOMPARE(name->text().size(), 299);
            // Exactly 255 characters, the longest name allowed, so this OK must succeed.
            name->setText(QString(255, QLatin1Char('m')));
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QCOMPARE(shownLength, 300);
        QVERIFY(stayedOpen);
        // The first question recorded is the one from the refused OK.
        QCOMPARE(m_prompter->Questions().at(0).text, std::string("Please enter no more than 255 characters."));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(m_record.Name, std::string(255, 'm'));
    }

    // Every page that links to the record is listed with its link text; a double click on one
    // closes the dialog, naming that page.
    void listsThePagesThatLinkHereAndPicksOne()
    {
        CQueryItem search;
        // Adds a record and returns a reference to it. The record is held by a unique_ptr, so the
        // reference stays valid when more records are added.
        auto add = [&](int32_t id, const std::string& url) -> CURLItem& {
            search.URLItems.push_back(std::make_unique<CURLItem>());
            search.URLItems.back()->ID = id;
            search.URLItems.back()->URL = url;
            return *search.URLItems.back();
        };
        CURLItem& home = add(0, "http://example.org/");
        CURLItem& about = add(1, "http://example.org/about");
        CURLItem& target = add(2, "http://example.org/gone");
        // Links are given as source ID, target ID and link text. Two of the three lead to record
        // 2; the one from 0 to 1 is there to be left out of the list.
        search.Links.Add(0, 2, "Gone page");
        search.Links.Add(0, 1, "About");
        search.Links.Add(1, 2, "gone again");

        CURLPropertiesDlg dialog(*m_prompter);
        // The rows are handed over before the dialog runs, as the steps below read them as soon as
        // it opens.
        dialog.SetLinkedFrom(LinkRowsOf(search, {&target, false}));
        QStringList shown;
        QString label;
        WhenModal([&](QWidget* window) {
            label = window->findChild<QLabel*>(u"linkedFromLabel"_s)->text();
            auto* list = window->findChild<QTreeWidget*>(u"linkedFromList"_s);
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                shown << list->topLevelItem(row)->text(0) + u" | "_s + list->topLevelItem(row)->text(1);
            QTreeWidgetItem* second = list->topLevelItem(1);
            QVERIFY(second);
            // A mouse event needs a point inside the visible part of the list, so the row is
            // scrolled into view before its rectangle is taken.
            list->scrollToItem(second);
            const QRect cell = list->visualItemRect(second);
            // A view takes a double click on the row the press before it chose.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            // visualItemRect() gives viewport coordinates, so the events go to the viewport and
            // not to the list widget. The double click also closes the dialog, so no button is
            // pressed.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        });
        const std::optional<URLFields> fields = dialog.Run(target);
        QCOMPARE(label, u"Linked from (2):"_s);
        QCOMPARE(shown,
                 (QStringList{u"http://example.org/ | Gone page"_s, u"http://example.org/about | gone again"_s}));
        // Picking a page is not an OK: no fields come back, so edits would not be saved, and the
        // choice is read from ChosenPage() instead.
        QVERIFY(!fields);
        // The address of the record itself is compared, so the caller gets the very record in the
        // search and not a copy.
        QCOMPARE(dialog.ChosenPage(), &about);
        Q_UNUSED(home);
    }

    // Shows the dialog without running it as modal, because the test resizes it and measures its
    // widgets from outside.
    void widensTheBoxesAndKeepsTheButtonsRight()
    {
        CURLPropertiesDlg dialog(*m_prompter);
        dialog.show();
        // Widths and positions are final only once the window is on screen, so the starting values
        // are measured after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* url = Child<QLineEdit>(&dialog, "urlEdit");
        auto* ok = Child<QPushButton>(&dialog, "okButton");
        auto* cancel = Child<QPushButton>(&dialog, "cancelButton");
        const int urlWidth = url->width();
        const int okTop = ok->mapTo(&dialog, QPoint()).y();
        dialog.resize(dialog.width() + 200, dialog.height() + 100);
        // The layout follows the resize through events, so the comparison is retried for a while.
        // All 200 added pixels must go to the box.
        QTRY_COMPARE(url->width(), urlWidth + 200);
        for (const char* name :
             {"numberEdit", "nameEdit", "titleEdit", "keywordsEdit", "descriptionEdit", "referrerEdit"})
            QCOMPARE(Child<QLineEdit>(&dialog, name)->width(), url->width());
        // The dialog also grew by 100 pixels in height, and the buttons must not move down with
        // it.
        QCOMPARE(ok->mapTo(&dialog, QPoint()).y(), okTop);
        // Maps the button's right edge into dialog coordinates, so that the gap to the dialog's
        // right side can be measured below.
        const int cancelRight = cancel->mapTo(&dialog, QPoint(cancel->width(), 0)).x();
        QVERIFY(dialog.width() - cancelRight <= 12);
        // Compares left edges in dialog coordinates, so OK has to stand to the left of Cancel.
        QVERIFY(ok->mapTo(&dialog, QPoint()).x() < cancel->mapTo(&dialog, QPoint()).x());
    }
};

// Supplies main() and runs the private slots in the order they are declared, with init() before
// each. Run and the members are not slots and so are not taken for tests.
QTEST_MAIN(URLPropertiesTest)
#include "URLPropertiesTest.moc"
