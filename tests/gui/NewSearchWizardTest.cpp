/*
 * Works the new-search wizard the way a user would, finding controls by object name, and checks
 * the URL it builds, when Finish is enabled, what it refuses and the results it leaves. init
 * builds fresh settings, a prompter and a wizard before each test function and each data row, and
 * cleanup takes them down again. The advanced dialog is modal, so RunAdvanced queues its work
 * before it clicks the button that opens it. Questions go to the scripted prompter, so no real
 * message box opens and the tests can read what was asked.
 */
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "search/CAdvancedSearchOptions.h"
#include "search/SearchTemplates.h"
#include "search/ui/CAdvancedSearchDlg.h"
#include "search/ui/CNewQueryPropPage.h"
#include "search/ui/CNewQueryWizardSheet.h"
#include "support/DialogTestSupport.h"
#include "widgets/NumberSpinEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class NewSearchWizardTest : public QObject
{
    Q_OBJECT

private:
    // The wizard is built from the other two objects, so it is declared last and goes first, both
    // in cleanup and by member order.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<CNewQueryWizardSheet> m_wizard;

    QWidget* Box(const char* name) { return Child<QWidget>(m_wizard.get(), name); }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(m_wizard.get(), name); }
    QAbstractButton* FinishButton() { return m_wizard->button(QWizard::FinishButton); }

    // Opens the advanced dialog from the page and runs fill on it before OK or Cancel.
    void RunAdvanced(std::function<void(QWidget*)> fill, bool accept)
    {
        // Has to be armed before the button is clicked, since that click returns only when the
        // dialog closes. fill and accept are captured by value because the callback runs later.
        WhenModal([fill, accept](QWidget* dialog) {
            fill(dialog);
            // Closing the dialog is part of the callback. Without it the click on advancedButton
            // would never return and the test would hang.
            Child<QPushButton>(dialog, accept ? "okButton" : "cancelButton")->click();
        });
        Child<QPushButton>(m_wizard.get(), "advancedButton")->click();
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<TempSettings>();
        // Tests that need an answer other than Ok script it themselves.
        m_prompter = std::make_unique<ScriptedPrompter>(PromptAnswer::Ok);
        m_wizard = std::make_unique<CNewQueryWizardSheet>(DefaultSearchHosts(), m_settings->Store(), *m_prompter);
        m_wizard->show();
        // Several tests check visibility or focus, which mean little before the window is on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
    }

    void cleanup()
    {
        // The wizard was given the settings store and the prompter, so it goes before them.
        m_wizard.reset();
        m_prompter.reset();
        m_settings.reset();
    }

    void startsWithDefaults()
    {
        QCOMPARE(Edit("nameEdit")->text(), QString());
        QCOMPARE(Edit("customURLEdit")->text(), QStringLiteral("http://"));
        QCOMPARE(Child<NumberSpinEdit>(m_wizard.get(), "depthEdit")->text(), QStringLiteral("3"));
        QCOMPARE(Child<NumberSpinEdit>(m_wizard.get(), "pagesEdit")->text(), QStringLiteral("0"));
        QCOMPARE(Child<NumberSpinEdit>(m_wizard.get(), "kbytesEdit")->text(), QStringLiteral("0"));
        QVERIFY(Child<QRadioButton>(m_wizard.get(), "searchEngineRadio")->isChecked());
        QVERIFY(Child<QRadioButton>(m_wizard.get(), "googleWebRadio")->isChecked());
        QVERIFY(!Edit("customURLEdit")->isEnabled());
        QVERIFY(Edit("keywordsEdit")->isEnabled());
        QVERIFY(Edit("searchURLEdit")->isReadOnly());
        // Even with no keywords the URL is already built, with an empty q between the fixed parts.
        QCOMPARE(Edit("searchURLEdit")->text(), QStringLiteral("http://www.google.com/search?q=&hl=en&num=100"));
        // Both the name and the keywords are still empty.
        QVERIFY(!FinishButton()->isEnabled());
        QVERIFY(SaveScreenshot(m_wizard.get(), QStringLiteral("new-search-wizard")));
    }

    void finishNeedsNameAndTheChosenKindOfURL_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("customMode");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("customURL");
        QTest::addColumn<bool>("enabled");
        // clang-format off
        QTest::newRow("engine, all filled") << "n" << false << "k" << "http://" << true;
        QTest::newRow("engine, no keywords") << "n" << false << "" << "http://" << false;
        QTest::newRow("engine, no name") << "" << false << "k" << "http://" << false;
        QTest::newRow("custom, URL left at http://") << "n" << true << "" << "http://" << true;
        QTest::newRow("custom, URL emptied") << "n" << true << "k" << "" << false;
        QTest::newRow("custom, no name") << "" << true << "" << "http://x" << false;
        // clang-format on
    }

    void finishNeedsNameAndTheChosenKindOfURL()
    {
        QFETCH(QString, name);
        QFETCH(bool, customMode);
        QFETCH(QString, keywords);
        QFETCH(QString, customURL);
        QFETCH(bool, enabled);
        Child<QRadioButton>(m_wizard.get(), customMode ? "customURLRadio" : "searchEngineRadio")->click();
        QTest::keyClicks(Edit("nameEdit"), name);
        // Keywords are typed only in search-engine mode, so the "k" in the row "custom, URL
        // emptied" never reaches its box.
        if (!customMode)
            QTest::keyClicks(Edit("keywordsEdit"), keywords);
        // setText also works on a disabled box, where typed keys would not arrive, so one line
        // serves both modes.
        Edit("customURLEdit")->setText(customURL);
        QCOMPARE(FinishButton()->isEnabled(), enabled);
        QCOMPARE(Edit("customURLEdit")->isEnabled(), customMode);
        QCOMPARE(Child<QPushButton>(m_wizard.get(), "advancedButton")->isEnabled(), !customMode);
        QCOMPARE(Child<QRadioButton>(m_wizard.get(), "yahooWebRadio")->isEnabled(), !customMode);
    }

    void customModeStoresTheTypedURL()
    {
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("Local"));
        // Typed before the mode is switched, to show that leftover keywords have no effect on a
        // custom URL.
        QTest::keyClicks(Edit("keywordsEdit"), QStringLiteral("ignored"));
        Child<QRadioButton>(m_wizard.get(), "customURLRadio")->click();
        FinishButton()->click();
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        QCOMPARE(m_wizard->Results().Name, std::string("Local"));
        // The URL box was never touched, and its initial text is accepted and stored as it stands.
        QCOMPARE(m_wizard->Results().URL, std::string("http://"));
        QCOMPARE(m_wizard->Results().MaxDepthLevel, 3);
        QCOMPARE(m_wizard->Results().MaxPages, 0);
        QCOMPARE(m_wizard->Results().MaxKBytes, 0);
        QVERIFY(m_prompter->Questions().empty());
    }

    void keywordsAndServiceRebuildTheURL()
    {
        QTest::keyClicks(Edit("keywordsEdit"), QStringLiteral("garden tools"));
        // Typed keywords go into the URL unchanged, space included. The advanced words tested
        // below are joined with plus signs instead.
        QCOMPARE(Edit("searchURLEdit")->text(),
                 QStringLiteral("http://www.google.com/search?q=garden tools&hl=en&num=100"));
        // Changing the service rebuilds the URL from the same keywords. Here they move from the q
        // parameter to p, and the result count from num to n.
        Child<QRadioButton>(m_wizard.get(), "yahooDirectoryRadio")->click();
        QCOMPARE(Edit("searchURLEdit")->text(),
                 QStringLiteral("http://search.yahoo.com/search/dir?fr=sfp&p=garden tools&n=100"));

        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("Garden"));
        Child<NumberSpinEdit>(m_wizard.get(), "depthEdit")->SetText(QStringLiteral("5"));
        Child<NumberSpinEdit>(m_wizard.get(), "pagesEdit")->SetText(QStringLiteral("250"));
        Child<NumberSpinEdit>(m_wizard.get(), "kbytesEdit")->SetText(QStringLiteral("1000"));
        FinishButton()->click();
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        QCOMPARE(m_wizard->Results().URL,
                 std::string("http://search.yahoo.com/search/dir?fr=sfp&p=garden tools&n=100"));
        QCOMPARE(m_wizard->Results().MaxDepthLevel, 5);
        QCOMPARE(m_wizard->Results().MaxPages, 250);
        QCOMPARE(m_wizard->Results().MaxKBytes, 1000);
    }

    void advancedWordsFillTheKeywordsAndLockThem()
    {
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("Colours"));
        Child<QRadioButton>(m_wizard.get(), "googleDirectoryRadio")->click();
        // Walks the words through three forms: the padded input is cleaned to "red green", shown
        // in the keywords box as "red OR green" and written to the URL as red+OR+green. Choosing
        // index 1 in resultsList shows up as num=20.
        RunAdvanced(
            [](QWidget* dialog) {
                SaveScreenshot(dialog, QStringLiteral("advanced-search"));
                Child<QLineEdit>(dialog, "anyWordsEdit")->setText(QStringLiteral("  red   green "));
                Child<QComboBox>(dialog, "resultsList")->setCurrentIndex(1);
            },
            true);
        QCOMPARE(Edit("keywordsEdit")->text(), QStringLiteral("red OR green"));
        QVERIFY(Edit("keywordsEdit")->isReadOnly());
        QVERIFY(FinishButton()->isEnabled());
        QCOMPARE(Edit("searchURLEdit")->text(),
                 QStringLiteral("http://www.google.com/search?q=red+OR+green&hl=en&cat=gwd/Top/&num=20"));

        // The dialog reopens with the cleaned, accepted values; Cancel keeps them.
        QString shown;
        // Capturing shown by reference is sound because RunAdvanced returns only after the dialog
        // has closed.
        RunAdvanced(
            [&shown](QWidget* dialog) {
                shown = Child<QLineEdit>(dialog, "anyWordsEdit")->text();
                Child<QLineEdit>(dialog, "anyWordsEdit")->setText(QStringLiteral("blue"));
            },
            false);
        QCOMPARE(shown, QStringLiteral("red green"));
        QCOMPARE(Edit("keywordsEdit")->text(), QStringLiteral("red OR green"));
        // "blue" was typed before Cancel, so the page must still hold the words from the last OK.
        QCOMPARE(m_wizard->Page()->AdvancedOptions().m_strAnyWords, std::string("red green"));

        // Emptying every word field unlocks the keywords and takes Finish away again.
        RunAdvanced([](QWidget* dialog) { Child<QLineEdit>(dialog, "anyWordsEdit")->clear(); }, true);
        // The keywords came from the dialog, so they go when its words go. With the box empty,
        // Finish loses one of the two things it needs.
        QCOMPARE(Edit("keywordsEdit")->text(), QString());
        QVERIFY(!Edit("keywordsEdit")->isReadOnly());
        QVERIFY(!FinishButton()->isEnabled());
    }

    void advancedOptionsBeyondTheWordsRebuildTheURL()
    {
        RunAdvanced([](QWidget* dialog) { Child<QLineEdit>(dialog, "allWordsEdit")->setText(QStringLiteral("a b")); },
                    true);
        // Taken after the first dialog, so the language is the only thing that can make the URL
        // differ later.
        const QString before = Edit("searchURLEdit")->text();
        // Same words, another language: the keyword text does not change but the URL must.
        RunAdvanced([](QWidget* dialog) { Child<QComboBox>(dialog, "languageList")->setCurrentIndex(13); }, true);
        QVERIFY(Edit("searchURLEdit")->text() != before);
        QVERIFY(Edit("searchURLEdit")->text().contains(QStringLiteral("lr=lang_de")));
    }

    void finishChecksInOrderAndStaysOpen_data()
    {
        QTest::addColumn<QString>("kbytes");
        QTest::addColumn<QString>("depth");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString integer = QStringLiteral("Please enter an integer.");
        const QString range = QStringLiteral("Please enter an integer between 1 and 20.");
        // clang-format off
        QTest::newRow("depth 0") << "0" << "0" << "0" << range << "depthEdit";
        QTest::newRow("depth 21") << "0" << "21" << "0" << range << "depthEdit";
        // An empty depth is refused as not being an integer, whereas empty page and kilobyte
        // limits are read as 0.
        QTest::newRow("depth empty") << "0" << "" << "0" << integer << "depthEdit";
        // Both kbytes and depth are wrong here, and only the message about kbytes may appear. The
        // number does not fit in 32 bits.
        QTest::newRow("kbytes too large, checked before depth") << "99999999999" << "0" << "0" << integer << "kbytesEdit";
        // One more than 2147483647, the largest signed 32-bit integer.
        QTest::newRow("pages too large") << "0" << "3" << "2147483648" << integer << "pagesEdit";
        // clang-format on
    }

    void finishChecksInOrderAndStaysOpen()
    {
        QFETCH(QString, kbytes);
        QFETCH(QString, depth);
        QFETCH(QString, pages);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("n"));
        QTest::keyClicks(Edit("keywordsEdit"), QStringLiteral("k"));
        SetBoxText(Box("kbytesEdit"), kbytes);
        SetBoxText(Box("depthEdit"), depth);
        SetBoxText(Box("pagesEdit"), pages);
        FinishButton()->click();
        QVERIFY(m_wizard->isVisible());
        const auto questions = m_prompter->Questions();
        // Exactly one question: the checks stop at the first bad field instead of reporting each
        // one.
        QCOMPARE(questions.size(), size_t(1));
        QCOMPARE(QString::fromStdString(questions[0].text), message);
        // The focus may arrive only after further events, so the check is repeated for a while.
        QTRY_VERIFY(Box(focus.toLatin1().constData())->hasFocus());
    }

    void emptyLimitsBecomeZero()
    {
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("n"));
        QTest::keyClicks(Edit("keywordsEdit"), QStringLiteral("k"));
        // Emptied, not set to 0, so that Finish itself has to turn missing text into a number.
        SetBoxText(Box("pagesEdit"), QString());
        SetBoxText(Box("kbytesEdit"), QString());
        FinishButton()->click();
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        QCOMPARE(m_wizard->Results().MaxPages, 0);
        QCOMPARE(m_wizard->Results().MaxKBytes, 0);
    }

    void aBuiltURLOverTheLimitIsRefusedEvenInCustomMode()
    {
        const QString longWords(200, QLatin1Char('w'));
        // The 200 letters alone stay under 255. It is the URL built around them that grows too
        // long. This has to come before the switch to custom mode, which disables the advanced
        // button.
        RunAdvanced([longWords](QWidget* dialog) { Child<QLineEdit>(dialog, "allWordsEdit")->setText(longWords); },
                    true);
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("n"));
        Child<QRadioButton>(m_wizard.get(), "customURLRadio")->click();
        FinishButton()->click();
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_prompter->Questions().at(0).text, std::string("Please enter no more than 255 characters."));
    }

    void textBoxesRefuseTypingPast255()
    {
        QLineEdit* name = Edit("nameEdit");
        // setText fills the box exactly to its limit, so the next typed character is the first one
        // too many.
        name->setText(QString(255, QLatin1Char('n')));
        QTest::keyClicks(name, QStringLiteral("x"));
        QCOMPARE(name->text().size(), 255);

        // Characters count, not the bytes they take.
        name->setText(QString(254, QChar(0x0416)));
        QTest::keyClicks(name, QStringLiteral("xy"));
        // The 254 Cyrillic letters take 508 bytes in UTF-8, yet one place is still free: x becomes
        // character 255 and y is refused.
        QCOMPARE(name->text(), QString(254, QChar(0x0416)) + QLatin1Char('x'));
    }

    void spinsStepByTheirFactorsWithinRange()
    {
        auto* pages = Child<NumberSpinEdit>(m_wizard.get(), "pagesEdit");
        auto* kbytes = Child<NumberSpinEdit>(m_wizard.get(), "kbytesEdit");
        auto* depth = Child<NumberSpinEdit>(m_wizard.get(), "depthEdit");
        pages->stepBy(1);
        // Two steps lead from 0 to 1000, so a kbytes step is 500. A pages step is 100 and a depth
        // step is 1.
        kbytes->stepBy(2);
        depth->stepBy(1);
        QCOMPARE(pages->text(), QStringLiteral("100"));
        QCOMPARE(kbytes->text(), QStringLiteral("1000"));
        QCOMPARE(depth->text(), QStringLiteral("4"));
        // 4 + 100 would be 104, so the value stops at the upper end, 20.
        depth->stepBy(100);
        QCOMPARE(depth->text(), QStringLiteral("20"));
        // 100 - 5 * 100 would be -400, so the value stops at 0.
        pages->stepBy(-5);
        QCOMPARE(pages->text(), QStringLiteral("0"));
        pages->SetText(QStringLiteral("2147483600"));
        // 2147483600 + 100 would pass the largest signed 32-bit integer, so the step has to stop
        // at 2147483647 and must not wrap round to a negative number.
        pages->stepBy(1);
        QCOMPARE(pages->text(), QStringLiteral("2147483647"));
        // Digits only.
        kbytes->selectAll();
        // The text was selected, so the first digit replaces 1000. The letter and the minus sign
        // are dropped, which leaves 12.
        QTest::keyClicks(kbytes, QStringLiteral("1a-2"));
        QCOMPARE(kbytes->text(), QStringLiteral("12"));
    }

    // The scheme goes in front as the box is left, so it is seen before Finish.
    void aTypedURLWithoutSchemeGetsHttpBeforeFinish()
    {
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("Example"));
        Child<QRadioButton>(m_wizard.get(), "customURLRadio")->click();
        QLineEdit* url = Edit("customURLEdit");
        // The box notices being left through focus changes, which are only delivered properly
        // while the window is active.
        m_wizard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
        url->setFocus();
        url->clear();
        // The colon before the port must not be taken for the end of a scheme.
        QTest::keyClicks(url, QStringLiteral("example.com:8080/docs"));
        // Moving the focus away is what adds the scheme. The text is checked before Finish is
        // clicked.
        Edit("nameEdit")->setFocus();
        QCOMPARE(url->text(), QStringLiteral("http://example.com:8080/docs"));
        QVERIFY(SaveScreenshot(m_wizard.get(), QStringLiteral("new-search-wizard-scheme")));
        FinishButton()->click();
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        QCOMPARE(m_wizard->Results().URL, std::string("http://example.com:8080/docs"));
    }

    void finishAddsTheSchemeToo()
    {
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("Example"));
        Child<QRadioButton>(m_wizard.get(), "customURLRadio")->click();
        // Set directly, without the box ever being left, so only Finish can add the scheme here.
        // It has to reach both the result and the box.
        Edit("customURLEdit")->setText(QStringLiteral("example.com"));
        FinishButton()->click();
        QCOMPARE(m_wizard->Results().URL, std::string("http://example.com"));
        QCOMPARE(Edit("customURLEdit")->text(), QStringLiteral("http://example.com"));
    }

    void anHttpsURLOffersToTurnHttpsOn_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("httpsBefore");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("httpsAfter");
        // clang-format off
        QTest::newRow("yes turns it on") << "https://example.com/" << 0 << int(PromptAnswer::Yes) << true << 1;
        // The scheme is recognised in capitals too, and the URL keeps them in the result.
        QTest::newRow("no keeps it off") << "HTTPS://example.com/" << 0 << int(PromptAnswer::No) << true << 0;
        // Where no question is expected, the scripted Yes stays unused and the setting must keep
        // its value.
        QTest::newRow("already on") << "https://example.com/" << 1 << int(PromptAnswer::Yes) << false << 1;
        QTest::newRow("an http URL") << "http://example.com/" << 0 << int(PromptAnswer::Yes) << false << 0;
        // clang-format on
    }

    void anHttpsURLOffersToTurnHttpsOn()
    {
        QFETCH(QString, url);
        QFETCH(int, httpsBefore);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, httpsAfter);
        // Set after init has built the wizard, so the wizard has to read the setting when Finish
        // is clicked and not when it is created.
        m_settings->Store().Set(Settings::AllowHTTPS, httpsBefore);
        m_prompter->Script(PromptAnswer(answer));
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("Secure"));
        Child<QRadioButton>(m_wizard.get(), "customURLRadio")->click();
        Edit("customURLEdit")->setText(url);
        FinishButton()->click();
        // Either way the wizard ends with the URL as typed.
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        QCOMPARE(m_wizard->Results().URL, url.toStdString());
        const auto questions = m_prompter->Questions();
        QCOMPARE(questions.size(), size_t(asked ? 1 : 0));
        if (asked) {
            QCOMPARE(questions[0].text, std::string("Fetch https pages is off. Turn it on?"));
            // There is no Cancel: the answer decides the setting only, and the wizard is accepted
            // in both cases.
            QCOMPARE(questions[0].buttons, PromptButtons::YesNo);
        }
        // Read from the store itself, so a Yes must have been written there by the time Finish
        // returns.
        QCOMPARE(m_settings->Store().Get(Settings::AllowHTTPS), httpsAfter);
    }

    void cancelLeavesNoResult()
    {
        QTest::keyClicks(Edit("nameEdit"), QStringLiteral("n"));
        m_wizard->button(QWizard::CancelButton)->click();
        QCOMPARE(m_wizard->result(), int(QDialog::Rejected));
        // The typed name must not leak out: after Cancel the results are still as empty as at the
        // start.
        QCOMPARE(m_wizard->Results().Name, std::string());
    }
};

QTEST_MAIN(NewSearchWizardTest)
#include "NewSearchWizardTest.moc"
