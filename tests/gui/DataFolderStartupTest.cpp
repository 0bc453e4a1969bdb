#include "support/ProgramFixture.h"

#include "platform/DataFolderLock.h"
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
        std::ofstream(path, std::ios::binary) << bytes;
    }

private Q_SLOTS:
    void aFolderInUseIsNotOpenedAndTheHolderIsNamed()
    {
        ProgramFixture program;
        DataFolderLock other(program.ProgramDirectory());
        QVERIFY(other.TryLock("brenvale-cli"));
        QVERIFY(!program.Start());
        const auto questions = program.Prompts().Questions();
        QCOMPARE(questions.size(), size_t(1));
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
        QVERIFY(!other.TryLock("brenvale-cli"));
        QVERIFY(program.Close());
        program.App().ExitInstance(0);
        QVERIFY(other.TryLock("brenvale-cli"));
    }

    void aFolderThatCannotHoldALockStillOpens()
    {
        ProgramFixture program;
        QVERIFY(QDir().mkpath(QString::fromStdString(program.ProgramDirectory() + DataFolderLock::FileName)));
        QVERIFY(program.Start());
        QVERIFY(program.Prompts().Questions().empty());
    }

    void filesNotReadWholeAreKeptAsideAndSaidAtStartUp()
    {
        ProgramFixture program;
        const std::string folder = program.ProgramDirectory();
        const std::string urls =
            "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;State;Deleted\r\n"
            "0;0;-1;\"http://a/\";\"\";\"\";\"\";\"\";0;0;0;3;zero\r\n";
        Write(folder + "SearchList.csv",
              "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n0;\"A\";\"http://a/\";3;0;0\r\n");
        Write(folder + "URLList.csv", urls);
        QVERIFY(program.Start());
        const auto questions = program.Prompts().Questions();
        QVERIFY(!questions.empty());
        const std::string& said = questions.back().text;
        QVERIFY2(said.find("kept as they were") != std::string::npos, said.c_str());
        const QStringList kept =
            QDir(QString::fromStdString(folder)).entryList({QStringLiteral("URLList.csv.not-fully-read-*")});
        QCOMPARE(kept.size(), 1);
        QVERIFY2(said.find(kept[0].toStdString()) != std::string::npos, said.c_str());
        QFile copy(QString::fromStdString(folder) + kept[0]);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll().toStdString(), urls);
    }
};

QTEST_MAIN(DataFolderStartupTest)
#include "DataFolderStartupTest.moc"
