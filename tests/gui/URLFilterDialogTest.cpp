/*
 * Exercises the URL filter dialog against real storage: two list files and a few numeric settings,
 * all made anew for every test because Qt Test calls init() before each test slot. A test puts any
 * stored rules in place, opens the dialog, works its child widgets by object name and presses OK
 * or Cancel. It then reads the files and settings back, or opens a second dialog on the same
 * store. Questions about failed reads and writes go to a scripted prompter that answers Cancel, so
 * no test waits for a person.
 */
#include "platform/FileFunctions.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "store/CFilterSettings.h"
#include "store/RecordProblem.h"
#include "support/DialogTestSupport.h"
#include "views/CURLFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class URLFilterDialogTest : public QObject
{
    Q_OBJECT

private:
    // The dialog is handed this store and the prompter below. Tests hold the dialog in a local, so
    // it is gone before the next init() replaces either of them.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    ListFilePaths m_lists;

    // Stored rules have to be in place before this call. show() returns at once, unlike exec(), so
    // the test itself goes on to drive the widgets.
    std::unique_ptr<CURLFilterDlg> Open()
    {
        auto dialog = std::make_unique<CURLFilterDlg>(m_settings->Store(), m_lists, *m_prompter);
        dialog->show();
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<TempSettings>();
        m_prompter = std::make_unique<ScriptedPrompter>(PromptAnswer::Cancel);
        // The paths lie in the settings folder, so m_settings must be made first. Nothing creates
        // the files here: they are absent until a test or the dialog writes them.
        m_lists = ListFilePaths::In(m_settings->Folder());
    }

    void startsFromTheDefaultsWithoutFiles()
    {
        auto dialog = Open();
        QCOMPARE(Child<QPlainTextEdit>(dialog.get(), "showListEdit")->toPlainText(), QString());
        QCOMPARE(Child<QPlainTextEdit>(dialog.get(), "hideListEdit")->toPlainText(), QString());
        QVERIFY(!Child<QCheckBox>(dialog.get(), "onlySameDomainCheck")->isChecked());
        QVERIFY(!Child<QCheckBox>(dialog.get(), "onlyOneFromDomainCheck")->isChecked());
        QVERIFY(Child<QCheckBox>(dialog.get(), "hideDeletedCheck")->isChecked());
        QCOMPARE(Child<QComboBox>(dialog.get(), "problemCombo")->currentIndex(), int(RecordProblem::All));
    }

    void theKindOfProblemIsStoredWithTheOtherRules()
    {
        auto dialog = Open();
        auto* problem = Child<QComboBox>(dialog.get(), "problemCombo");
        QStringList choices;
        for (int i = 0; i < problem->count(); ++i)
            choices << problem->itemText(i);
        QCOMPARE(choices, QStringList({u"All records"_s, u"Broken links (4xx/5xx)"_s, u"No answer"_s, u"Redirects"_s,
                                       u"Pages with a missing title"_s, u"Pages with a duplicate title"_s,
                                       u"Pages with a missing description"_s}));
        // The combo's index is the RecordProblem value itself, so the entries compared above must
        // stay in the order of the enum.
        problem->setCurrentIndex(int(RecordProblem::DuplicateTitle));
        QVERIFY(SaveScreenshot(dialog.get(), QStringLiteral("url-filter-problem")));
        Child<QPushButton>(dialog.get(), "okButton")->click();
        QCOMPARE(m_settings->Store().Get(Settings::ShownProblem), int(RecordProblem::DuplicateTitle));
        ScriptedPrompter reader;
        const CFilterSettings stored = CFilterSettings::Read(m_settings->Store(), m_lists, reader);
        QCOMPARE(int(stored.m_problem), int(RecordProblem::DuplicateTitle));
        // The rule alone is a rule: Apply/Remove Filter has something to apply.
        CFilterSettings only;
        only.m_problem = RecordProblem::Redirects;
        QVERIFY(only.HasAnyRule());
        auto again = Open();
        QCOMPARE(Child<QComboBox>(again.get(), "problemCombo")->currentIndex(), int(RecordProblem::DuplicateTitle));
    }

    void readsTheStoredRules()
    {
        ScriptedPrompter writer;
        // The file separates lines with CR LF, while the editor's text has a bare LF. The
        // quotation marks are part of the rule and come through unchanged.
        QVERIFY(WriteWholeFile("garden\r\n\"tools\"", m_lists.showListPath, writer));
        QVERIFY(WriteWholeFile("ads", m_lists.hideListPath, writer));
        // Both switches are stored opposite to their defaults, so a dialog that ignored the store
        // would fail the checks below.
        m_settings->Store().Set(Settings::OnlySameDomain, 1);
        m_settings->Store().Set(Settings::HideDeletedURL, 0);
        auto dialog = Open();
        QCOMPARE(Child<QPlainTextEdit>(dialog.get(), "showListEdit")->toPlainText(),
                 QStringLiteral("garden\n\"tools\""));
        QCOMPARE(Child<QPlainTextEdit>(dialog.get(), "hideListEdit")->toPlainText(), QStringLiteral("ads"));
        QVERIFY(Child<QCheckBox>(dialog.get(), "onlySameDomainCheck")->isChecked());
        QVERIFY(!Child<QCheckBox>(dialog.get(), "hideDeletedCheck")->isChecked());
        QVERIFY(SaveScreenshot(dialog.get(), QStringLiteral("url-filter")));
    }

    void okWritesTrimmedListsAndSwitches()
    {
        auto dialog = Open();
        // The list is trimmed as a whole, not line by line: the blanks before "red" and after
        // "green" go, but the empty line between them stays. With CR LF line ends that gives
        // "red\r\n\r\ngreen".
        Child<QPlainTextEdit>(dialog.get(), "showListEdit")->setPlainText(QStringLiteral("  \nred\n\ngreen  \n\n"));
        Child<QPlainTextEdit>(dialog.get(), "hideListEdit")->setPlainText(QStringLiteral("blue"));
        Child<QCheckBox>(dialog.get(), "onlyOneFromDomainCheck")->click();
        // This box starts checked, so one click clears it and 0 is stored.
        Child<QCheckBox>(dialog.get(), "hideDeletedCheck")->click();
        Child<QPushButton>(dialog.get(), "okButton")->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(ReadFileText(m_lists.showListPath), std::string("red\r\n\r\ngreen"));
        QCOMPARE(ReadFileText(m_lists.hideListPath), std::string("blue"));
        QCOMPARE(m_settings->Store().Get(Settings::OnlyOneFromDomain), 1);
        QCOMPARE(m_settings->Store().Get(Settings::OnlySameDomain), 0);
        QCOMPARE(m_settings->Store().Get(Settings::HideDeletedURL), 0);
    }

    void cancelWritesNothing()
    {
        auto dialog = Open();
        Child<QPlainTextEdit>(dialog.get(), "showListEdit")->setPlainText(QStringLiteral("red"));
        Child<QCheckBox>(dialog.get(), "onlySameDomainCheck")->click();
        Child<QPushButton>(dialog.get(), "cancelButton")->click();
        QVERIFY(!FileExists(m_lists.showListPath));
        QVERIFY(!FileExists(m_lists.hideListPath));
        QCOMPARE(m_settings->Store().Get(Settings::OnlySameDomain), 0);
    }

    void aListThatCannotBeWrittenKeepsTheDialogOpen()
    {
        // The show list's path is a folder: it cannot be written, even by root.
        QVERIFY(QDir().mkpath(QString::fromStdString(m_lists.showListPath)));
        auto dialog = Open();
        Child<QPlainTextEdit>(dialog.get(), "showListEdit")->setPlainText(QStringLiteral("red"));
        Child<QCheckBox>(dialog.get(), "onlySameDomainCheck")->click();
        Child<QPushButton>(dialog.get(), "okButton")->click();
        // The prompter answers Cancel to the Retry/Cancel question, which gives up the write but
        // leaves the dialog and the typed text for another try.
        QVERIFY(dialog->isVisible());
        QCOMPARE(Child<QPlainTextEdit>(dialog.get(), "showListEdit")->toPlainText(), QStringLiteral("red"));
        // Reading the folder at the start failed too; the last question is about writing.
        const auto questions = m_prompter->Questions();
        QVERIFY(!questions.empty());
        QVERIFY(questions.back().text.starts_with("Cannot write the file"));
        QCOMPARE(questions.back().buttons, PromptButtons::RetryCancel);
        // The box was clicked, yet its setting is still 0: a failed list write keeps the switches
        // from being stored too.
        QCOMPARE(m_settings->Store().Get(Settings::OnlySameDomain), 0);
    }

    void untouchedListsKeepTheirBytes()
    {
        ScriptedPrompter writer;
        // The lone byte E9 is "é" in Latin-1 but not valid UTF-8. Writing the editor's text back
        // could encode it differently, so OK without an edit must leave the file's bytes as they
        // were.
        QVERIFY(WriteWholeFile("caf\xe9\r\nbar", m_lists.showListPath, writer));
        auto dialog = Open();
        Child<QPushButton>(dialog.get(), "okButton")->click();
        QCOMPARE(ReadFileText(m_lists.showListPath), std::string("caf\xe9\r\nbar"));
    }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(URLFilterDialogTest)
#include "URLFilterDialogTest.moc"
