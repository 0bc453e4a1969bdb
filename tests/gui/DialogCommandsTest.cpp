/*
 * Runs the dialog commands of a started program and checks their effect on the document, the
 * views, the crawl settings and the files. A command shows its modal dialog inside Execute, so a
 * test first hands WhenModal the code that fills in and closes the dialog, queues the answers to
 * prompts with Script, and only then calls Execute and looks at the results. Every test function
 * gets a fresh program from init, which cleanup drops again. Two tests also change state of the
 * whole process, the HOME variable and the handler for file URLs, and put it back before their
 * checks, because a failed check leaves the function at once.
 */
#include "TestSupport.h"
#include "engine/CCrawlController.h"
#include "export/ExportWriter.h"
#include "platform/CommandIds.h"
#include "platform/FileFunctions.h"
#include "platform/Settings.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CAboutDlg.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/DesktopCrawlHost.h"
#include "store/CBrenvaleDoc.h"
#include "support/DialogTestSupport.h"
#include "support/ProgramFixture.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListView.h"
#include "views/SearchTreeModel.h"
#include "views/URLListModel.h"
#include "widgets/NumberSpinEdit.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWizard>
#include <climits>

namespace
{

// Runs the export wizard to Finish with the file name given; closed tells whether Finish closed it.
void FinishExport(const QString& fileName, bool* closed = nullptr)
{
    // This only registers the code; it runs later, while Execute shows the wizard. The file name
    // is therefore captured by value, and closed must point to a variable that lives until Execute
    // has returned.
    WhenModal([fileName, closed](QWidget* modal) {
        auto* wizard = qobject_cast<QWizard*>(modal);
        QVERIFY(wizard);
        // The first page is passed with its choices as they stand; the file name is on the second.
        wizard->next();
        Child<QLineEdit>(wizard, "fileNameEdit")->setText(fileName);
        // Prompts raised by Finish are answered within this click, so the visibility read next
        // already shows the outcome.
        wizard->button(QWizard::FinishButton)->click();
        if (closed)
            *closed = !wizard->isVisible();
    });
}

} // namespace

// The dialog commands in the running program: what each changes in the document and the crawl
// machinery after OK, and that Cancel changes nothing.
class DialogCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Filled by init and emptied by cleanup. The helpers below dereference it without a check, so
    // they, and the references they return, are usable only between the two.
    std::unique_ptr<ProgramFixture> m_program;

    CommandActions& Actions() { return m_program->Frame().Actions(); }
    CBrenvaleDoc& Document() { return m_program->Document(); }
    ScriptedPrompter& Prompts() { return m_program->Prompts(); }
    QString InProgramDirectory(const char* name)
    {
        // ProgramDirectory ends with a separator, so the name is appended directly.
        return QString::fromStdString(m_program->ProgramDirectory()) + QLatin1String(name);
    }

private Q_SLOTS:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        // A failed check in init makes Qt Test skip the test function, so the tests can rely on a
        // started program.
        QVERIFY(m_program->Start());
    }

    void cleanup()
    {
        // Tests leave unsaved searches behind. Clearing the flag first means that the document has
        // no pending changes when the program is destroyed.
        Document().SetModifiedFlag(false);
        m_program.reset();
    }

    void newSearchIsAddedAndMadeActive()
    {
        WhenModal([](QWidget* wizard) {
            // Key events take the path of real typing, including the edit's own signals and any
            // validator.
            QTest::keyClicks(Child<QLineEdit>(wizard, "nameEdit"), QStringLiteral("Garden"));
            QTest::keyClicks(Child<QLineEdit>(wizard, "keywordsEdit"), QStringLiteral("tools"));
            Child<NumberSpinEdit>(wizard, "depthEdit")->SetText(QStringLiteral("4"));
            qobject_cast<QWizard*>(wizard)->button(QWizard::FinishButton)->click();
        });
        QVERIFY(Actions().Execute(Command::NewSearch));
        CQueryItem* search = Document().GetActiveSearch();
        QVERIFY(search);
        QCOMPARE(search->Name, std::string("Garden"));
        // The keyword typed into the wizard ends up as the q parameter: tools gives q=tools. The
        // other parts of the address are supplied by the program.
        QCOMPARE(search->URL, std::string("http://www.google.com/search?q=tools&hl=en&num=100"));
        QCOMPARE(search->MaxDepthLevel, 4);
        // Finishing the wizard only creates the search. It has no records yet, and the last check
        // of this test makes sure that no crawl was started.
        QVERIFY(search->URLItems.empty());
        QVERIFY(Document().IsModified());
        // Compares pointers, so the tree must select the very object that the document made
        // active, not one with the same name.
        QCOMPARE(m_program->Frame().SearchTree()->SelectedSearch(), search);
        QVERIFY(!m_program->Frame().Controller()->IsCrawling());
    }

    // Yes to the https question of the wizard or the properties reaches the crawl at once, as the
    // settings sheet's OK does.
    void httpsTurnedOnFromASearchDialogReachesTheCrawl()
    {
        CCrawlController& controller = *m_program->Frame().Controller();
        // The starting point: with https already allowed, the checks at the end would prove
        // nothing.
        QVERIFY(!controller.AppliedSettings().fetch.allowHttps);
        // Queued now because the question comes up while Finish is handled, inside Execute.
        Prompts().Script(PromptAnswer::Yes);
        WhenModal([](QWidget* wizard) {
            QTest::keyClicks(Child<QLineEdit>(wizard, "nameEdit"), QStringLiteral("Secure"));
            // The custom address has to be chosen first; otherwise the search would be built from
            // the keywords and the https question would not arise.
            Child<QRadioButton>(wizard, "customURLRadio")->click();
            Child<QLineEdit>(wizard, "customURLEdit")->setText(QStringLiteral("https://example.org/"));
            qobject_cast<QWizard*>(wizard)->button(QWizard::FinishButton)->click();
        });
        QVERIFY(Actions().Execute(Command::NewSearch));
        QCOMPARE(Document().GetActiveSearch()->URL, std::string("https://example.org/"));
        QVERIFY(controller.AppliedSettings().fetch.allowHttps);
        // The fetch settings and the link parser each keep their own https switch. Both must
        // follow the answer, or https links would be found but not fetched, or the reverse.
        QVERIFY(controller.Parser().GetConfiguration().HttpsPages);
    }

    void cancelledNewSearchAddsNothing()
    {
        WhenModal([](QWidget* wizard) {
            QTest::keyClicks(Child<QLineEdit>(wizard, "nameEdit"), QStringLiteral("Garden"));
            qobject_cast<QWizard*>(wizard)->reject();
        });
        // The result tells that the command ran, not that the user agreed, so it is true after a
        // cancelled dialog as well.
        QVERIFY(Actions().Execute(Command::NewSearch));
        QVERIFY(Document().GetSearchList().empty());
        QVERIFY(!Document().IsModified());
    }

    void dialogsThatChangeTheCrawlWaitForItsEnd()
    {
        // Replaces the source of the crawl status, so no real crawl is needed. The first flag
        // alone is enough to hold the two commands back.
        m_program->Frame().SetCrawlStatusSource([] { return CrawlStatus{true, false, false}; });
        // No WhenModal here: the command must be refused before it shows a dialog.
        QVERIFY(!Actions().Execute(Command::NewSearch));
        QVERIFY(!Actions().Execute(Command::Settings));
        // The filter stays available during a crawl.
        QVERIFY(Actions().Query(Command::EditFilter).enabled);
    }

    void searchPropertiesRenameTheSelectedSearch()
    {
        CQueryItem& search = m_program->AddSearch("Old name");
        // AddSearch may have marked the document as changed. With the flag cleared, the check
        // after the command shows that OK set it.
        Document().SetModifiedFlag(false);
        WhenModal([](QWidget* sheet) {
            Child<QLineEdit>(sheet, "nameEdit")->setText(QStringLiteral("New name"));
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::SearchProperties));
        // The reference taken before the dialog still shows the new name, so the search is edited
        // in place and not replaced.
        QCOMPARE(search.Name, std::string("New name"));
        QVERIFY(Document().IsModified());
        // Hint::SearchChanged renamed the row in the search tree.
        const QModelIndex row = m_program->Frame().SearchTree()->Tree()->currentIndex();
        QCOMPARE(row.data().toString(), QStringLiteral("New name"));
        // The caption follows, as it does after a rename in the tree.
        m_program->Frame().RunIdleUpdate();
        // The caption is brought up to date by the idle pass, which the test runs by hand instead
        // of waiting for the event loop.
        QCOMPARE(m_program->Frame().windowTitle(), QStringLiteral("New name - Brenvale"));

        // Alt+Enter in the search tree is the same command; Cancel sends nothing.
        Document().SetModifiedFlag(false);
        // The next command picks its dialog by the active view, so the tree has to be active to
        // get the properties of the search.
        m_program->Frame().SetActiveView(m_program->Frame().SearchTree());
        WhenModal([](QWidget* sheet) {
            Child<QLineEdit>(sheet, "nameEdit")->setText(QStringLiteral("Third"));
            Child<QPushButton>(sheet, "cancelButton")->click();
        });
        QVERIFY(Actions().Execute(Command::PropertiesOfActiveView));
        QCOMPARE(search.Name, std::string("New name"));
        QVERIFY(!Document().IsModified());
    }

    void urlPropertiesEditTheSelectedRecord()
    {
        CQueryItem& search = m_program->AddSearch("Site");
        CURLItem& root = m_program->AddRecord(search, "http://example.com/");
        CURLItem& child = m_program->AddRecord(search, "http://example.com/a", &root);
        Document().SetModifiedFlag(false);
        CURLListView* list = m_program->Frame().URLList();
        m_program->Frame().SetActiveView(list);
        // The records stand in the order in which they were added: row 0 is the root, row 1 the
        // child.
        list->setCurrentIndex(list->Model()->index(1, 0));
        QString referrer;
        WhenModal([&referrer](QWidget* dialog) {
            // Copied out while the dialog is open, as its widgets may be gone once Execute
            // returns.
            referrer = Child<QLineEdit>(dialog, "referrerEdit")->text();
            Child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Page A"));
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::URLProperties));
        // The referrer shown for a record is the address of its parent, here the root.
        QCOMPARE(referrer, QStringLiteral("http://example.com/"));
        // The edit reaches the record behind the selected row, through the same reference that
        // AddRecord returned.
        QCOMPARE(child.Name, std::string("Page A"));
        QVERIFY(Document().IsModified());

        // Without a selected record there is nothing to show.
        list->clearSelection();
        QVERIFY(!Actions().Query(Command::URLProperties).enabled);
        m_program->Frame().SetActiveView(m_program->Frame().SearchTree());
        QVERIFY(!Actions().Query(Command::URLProperties).enabled);
    }

    void editFilterStoresAndAppliesTheRules()
    {
        CQueryItem& search = m_program->AddSearch("Site");
        CURLItem& root = m_program->AddRecord(search, "http://example.com/");
        m_program->AddRecord(search, "http://example.com/ads", &root);
        m_program->AddRecord(search, "http://example.com/b", &root);
        WhenModal([](QWidget* dialog) {
            Child<QPlainTextEdit>(dialog, "hideListEdit")->setPlainText(QStringLiteral("ads"));
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::EditFilter));
        QVERIFY(Document().IsFilterUsed());
        QCOMPARE(ReadFileText(InProgramDirectory("HideURLList.txt").toStdString()), std::string("ads"));
        QCOMPARE(m_program->Frame().URLList()->ItemCount(), 2);
        // OK does more than store the rules: it also turns the filter on, so the toggle command
        // shows as checked.
        QVERIFY(Actions().Query(Command::ApplyFilter).checked);

        // The command toggles the filter without touching the rules: the list goes from 2 to 3
        // records here and back to 2 with the next call.
        QVERIFY(Actions().Execute(Command::ApplyFilter));
        QVERIFY(!Document().IsFilterUsed());
        QCOMPARE(m_program->Frame().URLList()->ItemCount(), 3);
        QVERIFY(!Actions().Query(Command::ApplyFilter).checked);
        QVERIFY(Actions().Execute(Command::ApplyFilter));
        QCOMPARE(m_program->Frame().URLList()->ItemCount(), 2);

        // Cancel leaves the rules and the files alone.
        WhenModal([](QWidget* dialog) {
            Child<QPlainTextEdit>(dialog, "hideListEdit")->setPlainText(QStringLiteral("b"));
            Child<QPushButton>(dialog, "cancelButton")->click();
        });
        QVERIFY(Actions().Execute(Command::EditFilter));
        // This comparison carries the proof. The rule b would hide one record as well and leave 2,
        // so the count below could not tell the two rules apart.
        QCOMPARE(ReadFileText(InProgramDirectory("HideURLList.txt").toStdString()), std::string("ads"));
        QCOMPARE(m_program->Frame().URLList()->ItemCount(), 2);
    }

    void applyFilterNeedsARule()
    {
        WhenModal([](QWidget* dialog) {
            // Hiding deleted records counts as a rule of its own. With the lists empty and this
            // box cleared, no rule remains, and the command has nothing to apply.
            Child<QCheckBox>(dialog, "hideDeletedCheck")->setChecked(false);
            Child<QPushButton>(dialog, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::EditFilter));
        QVERIFY(!Actions().Query(Command::ApplyFilter).enabled);
        // Execute must respect the disabled state itself, not just leave it to the menus to show
        // it.
        QVERIFY(!Actions().Execute(Command::ApplyFilter));
    }

    void exportWritesTheActiveSearch()
    {
        CQueryItem& search = m_program->AddSearch("Site");
        CURLItem& root = m_program->AddRecord(search, "http://example.com/");
        root.Name = "Home";
        QVERIFY(Actions().Query(Command::ExportCurrent).enabled);
        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("out.txt"));
        // Collects the addresses that the program asks the desktop to open, so it has to exist
        // before the command runs.
        OpenedUrls opened;
        // The first export proposes the user's documents folder, never the working directory.
        QTemporaryDir home;
        // HOME is pointed at a temporary folder, which needs a Documents folder of its own to be
        // proposed. The next test leaves it out.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QString proposed;
        WhenModal([&proposed, file](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            wizard->next();
            // Read before the edit is overwritten, since the proposal is checked separately from
            // the file that is written.
            proposed = Child<QLineEdit>(wizard, "fileNameEdit")->text();
            Child<QLineEdit>(wizard, "fileNameEdit")->setText(file);
            wizard->button(QWizard::FinishButton)->click();
        });
        Prompts().Script(PromptAnswer::Yes); // open the finished file
        const bool ran = Actions().Execute(Command::ExportCurrent);
        // Put back before the first check, because a failing QVERIFY returns at once and would
        // leave the changed HOME to the tests that follow.
        qputenv("HOME", oldHome);
        QVERIFY(ran);
        // The default name carries the name of the search: Site gives BRV_Site_URLs.csv. An export
        // of all searches has no such part and is called BRV_URLs.csv.
        QCOMPARE(proposed, QDir(home.path()).filePath(QStringLiteral("Documents/BRV_Site_URLs.csv")));
        // One line for the one record, with no heading: five quoted fields, of which only the
        // address and the name are filled, ended by \r\n.
        QCOMPARE(ReadFileText(file.toStdString()), std::string("\"http://example.com/\",\"Home\",\"\",\"\",\"\"\r\n"));
        // The question names the whole path of what was written.
        QCOMPARE(Prompts().Questions().back().text,
                 "Export is completed successfully:\n\n" + file.toStdString() + "\n\nDo you want to open the file?");
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(file)});

        // The next export proposes the default name again, in the folder of the last one, and
        // keeps the other choices.
        WhenModal([&proposed](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            wizard->next();
            proposed = Child<QLineEdit>(wizard, "fileNameEdit")->text();
            wizard->reject();
        });
        QVERIFY(Actions().Execute(Command::ExportAll));
        // Only the folder is taken over from the last export. The name out.txt typed there is not
        // proposed again.
        QCOMPARE(proposed, target.filePath(QStringLiteral("BRV_URLs.csv")));

        // A bare name lands there too, not in the working directory.
        Prompts().Script(PromptAnswer::No);
        FinishExport(QStringLiteral("bare.txt"));
        QVERIFY(Actions().Execute(Command::ExportAll));
        // The relative name is resolved against the folder of the last export. The check after
        // this one would catch a file written to the working directory instead.
        QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("bare.txt"))));
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("bare.txt"))));
    }

    // A home without a Documents folder gets the export in the home folder itself, and a file no
    // program opens is said so.
    void exportLandsInTheHomeWithoutDocumentsAndSaysWhenItCannotBeOpened()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        CQueryItem& search = m_program->AddSearch("Site");
        m_program->AddRecord(search, "http://example.com/");
        QString proposed;
        WhenModal([&proposed](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            wizard->next();
            proposed = Child<QLineEdit>(wizard, "fileNameEdit")->text();
            SaveScreenshot(wizard, QStringLiteral("export-wizard-no-documents"));
            // Finish is pressed with the proposed name untouched, so the proposal itself must be a
            // path that can be written.
            wizard->button(QWizard::FinishButton)->click();
        });
        // A handler that cannot be called stands for a desktop with no program for the file.
        QObject noProgram;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &noProgram, "NoSuchSlot");
        Prompts().Script(PromptAnswer::Yes); // open the finished file
        // Answers are used in the order they were queued: Yes to opening the file, then Ok to the
        // warning that it could not be opened.
        Prompts().Script(PromptAnswer::Ok);
        const bool ran = Actions().Execute(Command::ExportCurrent);
        // The handler holds for the whole process and refers to a local object, so it is removed
        // before any check can leave the function.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("HOME", oldHome);
        QVERIFY(ran);
        QCOMPARE(proposed, QDir(home.path()).filePath(QStringLiteral("BRV_Site_URLs.csv")));
        // The failure to open comes after the export, so the written file must still be there.
        QVERIFY(QFileInfo::exists(proposed));
        QVERIFY(Prompts().Questions().back().text.starts_with("The file could not be opened:\n\n" +
                                                              proposed.toStdString()));
        QVERIFY(Prompts().Questions().back().icon == PromptIcon::Warning);
    }

    void exportRefusesTheStorageFilesAndAsksBeforeReplacing()
    {
        CQueryItem& search = m_program->AddSearch("Site");
        m_program->AddRecord(search, "http://example.com/");
        // Writes the program's own lists, so that the export below is aimed at a storage file that
        // exists and has content to lose.
        QVERIFY(Actions().Execute(Command::SaveAll));
        const std::string searchList = ReadFileText(InProgramDirectory("SearchList.csv").toStdString());
        // Each refusal ends the command, wizard and all, with nothing written and nothing more asked.
        bool closed = false;
        FinishExport(InProgramDirectory("SearchList.csv"), &closed);
        QVERIFY(Actions().Execute(Command::ExportAll));
        // Only the end is compared, as the message begins with the path, which differs from run to
        // run.
        QVERIFY(Prompts().Questions().back().text.ends_with("\" is used Brenvale"));
        QVERIFY(closed);
        QCOMPARE(ReadFileText(InProgramDirectory("SearchList.csv").toStdString()), searchList);

        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("kept.txt"));
        // A prompter of its own keeps messages about preparing the file out of the program's list
        // of questions.
        ScriptedPrompter writer;
        QVERIFY(WriteWholeFile("old", file.toStdString(), writer));
        // No and Cancel must have the same effect: the old file stays and the wizard closes.
        for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
            Prompts().Script(answer);
            // Reset for each answer, so a true left by the previous round cannot pass for this
            // one.
            closed = false;
            FinishExport(file, &closed);
            QVERIFY(Actions().Execute(Command::ExportCurrent));
            QVERIFY(Prompts().Questions().back().text.ends_with("already exists. Overwrite it?"));
            QVERIFY(closed);
        }
        QCOMPARE(ReadFileText(file.toStdString()), std::string("old"));
    }

    // A folder that is not there is made after a question; No, or a folder that cannot be made,
    // leaves the wizard on its file page for another name.
    void exportToAMissingFolderAsksToCreateIt_data()
    {
        QTest::addColumn<QString>("folder"); // under a temporary folder that holds the file "plain"
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("said"); // every message, in order; %1 the folder, %2 the file
        // The placeholders are filled in by the test itself, since the temporary folder does not
        // exist yet when the rows are built.
        const QString create = QStringLiteral("The folder \"%1\" does not exist. Create it?");
        // clang-format off
        QTest::newRow("yes") << "no/such/folder" << int(PromptAnswer::Yes) << true
            << QStringList{create, QStringLiteral("Export is completed successfully:\n\n%2\n\nDo you want to open the file?")};
        QTest::newRow("no") << "no/such/folder" << int(PromptAnswer::No) << false << QStringList{create};
        // The parent "plain" is a file, so the folder is asked for as usual, but creating it fails
        // and the system's reason is told.
        QTest::newRow("yes, under a file") << "plain/folder" << int(PromptAnswer::Yes) << false
            << QStringList{create, QStringLiteral("Cannot create the folder \"%1\": Not a directory.")};
        // Here the path exists, so there is nothing to create and no question: the program refuses
        // straight away.
        QTest::newRow("a file as the folder") << "plain" << int(PromptAnswer::Ok) << false
            << QStringList{QStringLiteral("Cannot write into \"%1\": it is not a folder.")};
        // clang-format on
    }

    void exportToAMissingFolderAsksToCreateIt()
    {
        QFETCH(QString, folder);
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(QStringList, said);
        CQueryItem& search = m_program->AddSearch("Site");
        m_program->AddRecord(search, "http://example.com/");
        QTemporaryDir target;
        ScriptedPrompter writer;
        QVERIFY(WriteWholeFile("a file", target.filePath(QStringLiteral("plain")).toStdString(), writer));
        // For the first row this is no/such/folder under the temporary folder, so a Yes has to
        // create three levels, not one.
        const QString missing = target.filePath(folder);
        const QString file = missing + QStringLiteral("/out.csv");
        bool closed = false;
        int page = -1;
        // Capturing by reference works here because Execute below runs this code before the locals
        // go out of scope.
        WhenModal([&](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            wizard->next();
            Child<QLineEdit>(wizard, "fileNameEdit")->setText(file);
            wizard->button(QWizard::FinishButton)->click();
            closed = !wizard->isVisible();
            page = wizard->currentId();
        });
        // The data table carries the answer as a plain int, so it is turned back into the enum
        // here.
        Prompts().Script(PromptAnswer(answer));
        // Left unused when the first answer is No, as that row expects a single message.
        Prompts().Script(PromptAnswer::No); // after a failure the Ok, else no opening of the file
        QVERIFY(Actions().Execute(Command::ExportCurrent));
        QStringList asked;
        for (const auto& question : Prompts().Questions())
            asked << QString::fromStdString(question.text);
        for (QString& text : said)
            text.replace(QStringLiteral("%1"), missing).replace(QStringLiteral("%2"), file);
        // Comparing the whole list fixes the order of the messages and also shows that nothing
        // more was asked.
        QCOMPARE(asked, said);
        QCOMPARE(closed, written);
        // Asks for a folder rather than mere existence: in the "plain" row the path exists, but
        // must still be the file it was.
        QCOMPARE(QFileInfo(missing).isDir(), written);
        QCOMPARE(QFileInfo::exists(file), written);
        if (!written)
            QCOMPARE(page, 1); // the file page, for another name
    }

    // A full disk: the reason is told and the wizard stays open on its file page, so Finish can be
    // pressed again once there is room.
    void aWriteFailureKeepsTheWizardOpenOnItsFilePage()
    {
        CQueryItem& search = m_program->AddSearch("Site");
        m_program->AddRecord(search, "http://example.com/");
        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("out.csv"));
        // The starting values here and below are the opposite of what is expected, so the checks
        // fail if the code for the dialog never runs.
        bool closedWhenFull = true;
        int page = -1;
        std::string failure;
        bool closedWithRoom = false;
        WhenModal([&](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            wizard->next();
            Child<QLineEdit>(wizard, "fileNameEdit")->setText(file);
            {
                // Limits the size of files to zero for the length of this block, which stands for
                // the full disk. The second click on Finish comes after the block, when writing
                // works again.
                FileSizeLimit full(0);
                wizard->button(QWizard::FinishButton)->click();
            }
            closedWhenFull = !wizard->isVisible();
            page = wizard->currentId();
            // Guards back(), which has no defined result on an empty list. Without a message,
            // failure stays empty and the check on its text reports that.
            if (!Prompts().Questions().empty())
                failure = Prompts().Questions().back().text;
            wizard->button(QWizard::FinishButton)->click();
            closedWithRoom = !wizard->isVisible();
        });
        // The two answers belong to two presses of Finish: Cancel ends the first attempt without a
        // retry, and No answers the question after the second has succeeded.
        Prompts().Script(PromptAnswer::Cancel); // the failure's Retry or Cancel
        Prompts().Script(PromptAnswer::No);     // no opening of the file
        QVERIFY(Actions().Execute(Command::ExportCurrent));
        QVERIFY(!closedWhenFull);
        QCOMPARE(page, 1);
        // The text after the colon is the reason given for the failure, so only the part before it
        // is compared.
        QVERIFY(failure.starts_with("Cannot write the file \"" + file.toStdString() + "\": "));
        QVERIFY(closedWithRoom);
        // The retry leaves a complete file with exactly one line. The record has no name, so all
        // fields but the address are empty.
        QCOMPARE(ReadFileText(file.toStdString()), std::string("\"http://example.com/\",\"\",\"\",\"\",\"\"\r\n"));
        QVERIFY(Prompts().Questions().back().text.starts_with("Export is completed successfully"));
    }

    void politeCrawlingSettingsReachTheCrawl()
    {
        CCrawlController& controller = *m_program->Frame().Controller();
        // The starting point: with no politeness set and an empty agent, everything found after OK
        // must come from the sheet.
        QVERIFY(!controller.AppliedSettings().fetch.politeness.AnyOn());
        QCOMPARE(controller.AppliedSettings().fetch.userAgent, std::string());
        WhenModal([](QWidget* sheet) {
            Child<QCheckBox>(sheet, "respectRobotsCheck")->click();
            Child<QCheckBox>(sheet, "retryAfterCheck")->click();
            Child<QCheckBox>(sheet, "identifyCheck")->click();
            SetBoxText(Child<QWidget>(sheet, "hostDelayEdit"), QStringLiteral("250"));
            SetBoxText(Child<QWidget>(sheet, "agentInfoEdit"), QStringLiteral("mailto:me@example.org"));
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::Settings));
        // A copy, taken after OK, so the three checks look at the same state.
        const CrawlPoliteness polite = controller.AppliedSettings().fetch.politeness;
        QVERIFY(polite.respectRobots);
        QVERIFY(polite.honourRetryAfter);
        QCOMPARE(polite.hostDelayMs, 250);
        // The typed contact is placed between "(+" and ")" after the program's name and version.
        QCOMPARE(controller.AppliedSettings().fetch.userAgent,
                 std::string("Brenvale/") + BRENVALE_VERSION + " (+mailto:me@example.org)");

        // Unticked, the browser's agents come back.
        WhenModal([](QWidget* sheet) {
            // One click unticks the box, because the sheet opens again with the choice stored by
            // the previous OK.
            Child<QCheckBox>(sheet, "identifyCheck")->click();
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::Settings));
        QCOMPARE(controller.AppliedSettings().fetch.userAgent, std::string());
    }

    void settingsReachTheRunningCrawl()
    {
        CCrawlController& controller = *m_program->Frame().Controller();
        DesktopCrawlHost& host = *m_program->Frame().CrawlHost();
        WhenModal([](QWidget* sheet) {
            SetBoxText(Child<QWidget>(sheet, "pagesPerDomainEdit"), QStringLiteral("33"));
            auto* tabs = Child<QTabWidget>(sheet, "pageTabs");
            // Each page is brought to the front before its controls are used, as a user would
            // reach them.
            tabs->setCurrentIndex(1);
            Child<QPlainTextEdit>(sheet, "includeListEdit")->setPlainText(QStringLiteral("Example.ORG"));
            tabs->setCurrentIndex(2);
            Child<QRadioButton>(sheet, "useCustomRadio")->click();
            SetBoxText(Child<QWidget>(sheet, "addressEdit"), QStringLiteral("proxy"));
            SetBoxText(Child<QWidget>(sheet, "portEdit"), QStringLiteral("3128"));
            Child<QCheckBox>(sheet, "fetchHttpsCheck")->click();
            Child<QPushButton>(sheet, "okButton")->click();
        });
        // The code for the sheet is only registered so far, so this still reads the state before
        // the command.
        QVERIFY(!controller.AppliedSettings().fetch.allowHttps);
        QVERIFY(Actions().Execute(Command::Settings));
        QVERIFY(controller.AppliedSettings().fetch.allowHttps);
        QCOMPARE(controller.AppliedSettings().pagesPerDomain, 33);
        // Choosing the custom proxy must also switch the system proxy off; the host and port alone
        // would not show that.
        QVERIFY(!controller.AppliedSettings().fetch.useSystemProxy);
        QCOMPARE(controller.AppliedSettings().fetch.proxyHost, std::string("proxy"));
        QCOMPARE(controller.AppliedSettings().fetch.proxyPort, 3128);
        // The include list is turned to lower case on its way to the parser: Example.ORG becomes
        // example.org.
        QCOMPARE(controller.Parser().GetConfiguration().IncludeText, std::string("example.org"));
        // A filled include list shuts out everything else: example.com does not match example.org
        // and is refused.
        QVERIFY(!controller.Parser().AcceptLink("http://example.com/"));
        // Autosave runs from now on, crawl or not, at the stored period.
        QVERIFY(host.IsTimerRunning(110));
        // The timer counts in milliseconds: a period of 5 minutes is 300000.
        QCOMPARE(host.TimerInterval(110).count(), 5 * 60000);

        // A stored period past a day (a hand-edited file) saves once a day, not every few seconds.
        for (int stored : {71583, INT_MAX, 0}) {
            // Writes past the sheet, as an edit of the stored settings would. 71583 minutes are
            // 4294980000 ms, just over the 4294967296 that 32 bits can count, so a wrapped value
            // would be 12704 ms, or about 13 seconds.
            m_program->Frame().Settings().Set(Settings::AutoSaveMin, stored);
            WhenModal([](QWidget* sheet) { Child<QPushButton>(sheet, "okButton")->click(); });
            QVERIFY(Actions().Execute(Command::Settings));
            // The period is held between 1 minute and 1440, which is one day: 0 gives 60000 ms,
            // and both large values give 86400000 ms.
            QCOMPARE(host.TimerInterval(110).count(), (stored == 0 ? 1 : 1440) * 60000);
        }

        WhenModal([](QWidget* sheet) {
            // Autosave is on up to here, so one click switches it off, and OK must stop the timer
            // that is already running.
            Child<QCheckBox>(sheet, "autoSaveCheck")->click();
            Child<QPushButton>(sheet, "okButton")->click();
        });
        QVERIFY(Actions().Execute(Command::Settings));
        QVERIFY(!host.IsTimerRunning(110));

        // Cancel reapplies nothing.
        m_program->App().Settings().Set(Settings::NumPages, 44);
        WhenModal([](QWidget* sheet) { Child<QPushButton>(sheet, "cancelButton")->click(); });
        QVERIFY(Actions().Execute(Command::Settings));
        QCOMPARE(controller.AppliedSettings().pagesPerDomain, 33);
    }

    void aboutShowsTheAboutBox()
    {
        // Centred over the main window every time, wherever the window stands.
        CMainFrame& frame = m_program->Frame();
        QScreen* screen = frame.screen();
        const QRect visible = screen->availableGeometry();
        for (const QPoint& at : {QPoint(20, 20), QPoint(200, 120), QPoint(60, 40)}) {
            frame.move(at);
            // Lets the move be handled before the box is opened, since the box takes its place
            // from where the window stands.
            QApplication::processEvents();
            QRect shown;
            QRect owner;
            WhenModal([&](QWidget* about) {
                QVERIFY(qobject_cast<CAboutDlg*>(about));
                shown = about->frameGeometry();
                // Measured while the box is open and not derived from the position asked for, as
                // the window system may place the frame elsewhere.
                owner = frame.frameGeometry();
                if (at == QPoint(200, 120))
                    QVERIFY(SaveScreenshot(about, QStringLiteral("about-box-shown")));
                // Takes the whole screen to show the box together with its window. The picture
                // goes to the folder named by the environment variable, or to the working
                // directory if that is not set.
                if (at == QPoint(60, 40))
                    screen->grabWindow(0).save(
                        QDir(qEnvironmentVariable("BRENVALE_SCREENSHOT_DIR", QDir::currentPath()))
                            .filePath(QStringLiteral("about-box-over-main-window.png")));
                // Comes last, because the box must still be open while it is measured and
                // captured.
                Child<QPushButton>(about, "closeButton")->click();
            });
            QVERIFY(Actions().Execute(Command::About));
            // Both rectangles start out empty, so this also proves that the box was really shown.
            QVERIFY(!shown.isEmpty());
            QVERIFY2(visible.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(shown.x())
                                                             .arg(shown.y())
                                                             .arg(shown.width())
                                                             .arg(shown.height())));
            // The frame may overlap the screen edge; then the box is pushed inside it.
            if (visible.contains(owner)) {
                // Centres are whole numbers, so rounding may cost one pixel. A window 801 wide at
                // x 20 has its centre at 420, while a box 300 wide centred in it starts at 270 and
                // has its centre at 419.
                QVERIFY(qAbs(shown.center().x() - owner.center().x()) <= 1);
                QVERIFY(qAbs(shown.center().y() - owner.center().y()) <= 1);
            }
        }
    }
};

QTEST_MAIN(DialogCommandsTest)
#include "DialogCommandsTest.moc"
