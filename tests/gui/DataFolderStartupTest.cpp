/*
 * Qt tests that run the desktop program on a real folder and check what it reads, refuses and
 * leaves on disk. Where a test needs a special folder, it prepares it before Start, because the
 * lock is taken and the lists are read there. Answers are queued with Script ahead of the call
 * that asks for them, and Questions returns the messages shown so far. The last word belongs to
 * the files: their bytes are compared with the strings that were written.
 */
#include "support/ProgramFixture.h"

#include "platform/CommandIds.h"
#include "platform/DataFolderLock.h"
#include "platform/ui/CommandActions.h"
#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <fstream>
#include <unistd.h>

// What the desktop program does at start-up with a data folder that another program holds, or
// whose files it cannot read whole.
class DataFolderStartupTest : public QObject
{
    Q_OBJECT

    static void Write(const std::string& path, const std::string& bytes)
    {
        // The temporary stream is closed at the end of this statement, so the program can read the
        // file at once. Binary mode keeps each \r\n as given, which the byte comparisons later
        // rely on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

private Q_SLOTS:
    void aFolderInUseIsNotOpenedAndTheHolderIsNamed()
    {
        ProgramFixture program;
        DataFolderLock other(program.ProgramDirectory());
        // Taken before Start, so the program finds the folder already held.
        QVERIFY(other.TryLock("brenvale-cli"));
        QVERIFY(!program.Start());
        const auto questions = program.Prompts().Questions();
        QCOMPARE(questions.size(), size_t(1));
        // The holder is this test itself, so the process number is its own: for process 4711 the
        // text must contain "brenvale-cli (process 4711)".
        QVERIFY2(questions[0].text.find("brenvale-cli (process " + std::to_string(getpid()) + ")") != std::string::npos,
                 questions[0].text.c_str());
        // Nothing was created or changed in the folder.
        QVERIFY(!QFile::exists(QString::fromStdString(program.ProgramDirectory() + "SearchList.csv")));
    }

    void theProgramHoldsItsFolderWhileItRuns()
    {
        ProgramFixture program;
        QVERIFY(program.Start());
        DataFolderLock other(program.ProgramDirectory());
        // Both locks live in one process, so the lock has to conflict between two objects and not
        // just between two processes.
        QVERIFY(!other.TryLock("brenvale-cli"));
        QVERIFY(program.Close());
        program.App().ExitInstance(0);
        // Tried again only after ExitInstance, so the release is tied to the end of the program
        // and not to the closing of its window.
        QVERIFY(other.TryLock("brenvale-cli"));
    }

    // A folder whose lock cannot be taken (here the lock file is a folder) is opened only when the
    // user asks for it, and then read-only: without the lock another program could save over it.
    void aFolderThatCannotBeLockedIsOpenedReadOnlyWhenAsked()
    {
        {
            // The inner block ends this program before the second one is built below.
            ProgramFixture program;
            // A folder under the name of the lock file makes taking the lock fail, although no
            // other program holds it.
            QVERIFY(QDir().mkpath(QString::fromStdString(program.ProgramDirectory() + DataFolderLock::FileName)));
            program.Prompts().Script(PromptAnswer::No);
            QVERIFY(!program.Start());
            const auto questions = program.Prompts().Questions();
            QCOMPARE(questions.size(), size_t(1));
            QCOMPARE(questions[0].buttons, PromptButtons::YesNo);
            QVERIFY2(questions[0].text.find("Cannot lock the data folder") != std::string::npos &&
                         questions[0].text.find("read-only") != std::string::npos,
                     questions[0].text.c_str());
            QVERIFY(!QFile::exists(QString::fromStdString(program.ProgramDirectory() + "SearchList.csv")));
        }

        ProgramFixture program;
        const std::string folder = program.ProgramDirectory();
        // One search, so the size of 1 after Start proves that read-only opening still reads the
        // list. The string is kept for the comparison at the end.
        const std::string searches = "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n0;\"A\";\"http://a/\";3;0;0\r\n";
        Write(folder + "SearchList.csv", searches);
        QVERIFY(QDir().mkpath(QString::fromStdString(folder + DataFolderLock::FileName)));
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(program.Start());
        QCOMPARE(program.Document().GetSearchList().size(), size_t(1));
        // Gives Save All something to lose: memory now holds A and B, the file only A.
        program.AddSearch("B");

        // Save All (the autosave sends it too) says that nothing is saved.
        QVERIFY(program.Frame().Actions().Execute(Command::SaveAll));
        auto questions = program.Prompts().Questions();
        QVERIFY2(questions.back().text.find("read-only: nothing was saved") != std::string::npos,
                 questions.back().text.c_str());
        // Execute returned true although nothing was saved, so this flag is what still records the
        // unsaved search.
        QVERIFY(program.Document().IsModified());

        // Closing asks whether to close without saving; No keeps the window open.
        program.Prompts().Script(PromptAnswer::No);
        QVERIFY(!program.Close());
        questions = program.Prompts().Questions();
        QCOMPARE(questions.back().buttons, PromptButtons::YesNo);
        QVERIFY2(questions.back().text.find("read-only") != std::string::npos, questions.back().text.c_str());
        program.Prompts().Script(PromptAnswer::Yes);
        QVERIFY(program.Close());
        program.App().ExitInstance(0);

        QFile file(QString::fromStdString(folder + "SearchList.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read after ExitInstance, so a write at closing or at exit would show here too.
        QCOMPARE(file.readAll().toStdString(), searches);
        QVERIFY(QDir(QString::fromStdString(folder)).entryList({QStringLiteral("*.new")}).isEmpty());
    }

    void filesNotReadWholeAreKeptAsideAndSaidAtStartUp()
    {
        ProgramFixture program;
        const std::string folder = program.ProgramDirectory();
        // The last column, Deleted, holds the word zero in place of a number. That one field keeps
        // the file from being read whole.
        const std::string urls =
            "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;State;Deleted\r\n"
            "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;zero\r\n";
        // Query_ID 0 in the row above refers to this search with ID 0, so the row does not fail
        // for want of its search.
        Write(folder + "SearchList.csv",
              "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n0;\"A\";\"http://a/\";3;0;0\r\n");
        Write(folder + "URLList.csv", urls);
        QVERIFY(program.Start());
        const auto questions = program.Prompts().Questions();
        QVERIFY(!questions.empty());
        const std::string& said = questions.back().text;
        QVERIFY2(said.find("kept as they were") != std::string::npos, said.c_str());
        // The end of the name is chosen by the program, hence the wildcard. Exactly one copy may
        // match, and the message must give its full name.
        const QStringList kept =
            QDir(QString::fromStdString(folder)).entryList({QStringLiteral("URLList.csv.not-fully-read-*")});
        QCOMPARE(kept.size(), 1);
        QVERIFY2(said.find(kept[0].toStdString()) != std::string::npos, said.c_str());
        QFile copy(QString::fromStdString(folder) + kept[0]);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll().toStdString(), urls);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in a source file.
QTEST_MAIN(DataFolderStartupTest)
#include "DataFolderStartupTest.moc"
