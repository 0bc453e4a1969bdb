// What brenvale-cli does to a data folder when the files, the process or other programs misbehave:
// nothing stored may be lost.

#include "CliRunner.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "platform/DataFolderLock.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const std::string SearchHeader = "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n";
const std::string URLHeader = "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;"
                              "State;Deleted;Status;Redirect;FinalURL\r\n";
// Two searches in the writer's own form, so that a save of the same data writes the same bytes.
const std::string Searches = SearchHeader + "0;\"Alpha\";\"http://a/\";3;0;0\r\n"
                                            "1;\"Beta\";\"http://b/\";2;0;0\r\n";
const std::string URLs = URLHeader + "0;0;-1;\"http://a/\";\"\";\"Alpha home\";\"\";\"\";0;100;0;3;0;200;0;\"\"\r\n"
                                     "1;0;0;\"http://a/1\";\"One\";\"\";\"\";\"\";1;0;0;1;0;0;0;\"\"\r\n"
                                     "2;0;0;\"http://a/2\";\"Two\";\"\";\"\";\"\";1;0;0;1;0;0;0;\"\"\r\n"
                                     "0;1;-1;\"http://b/\";\"\";\"Beta home\";\"\";\"\";0;100;0;3;0;200;0;\"\"\r\n"
                                     "1;1;0;\"http://b/1\";\"One\";\"\";\"\";\"\";1;0;0;1;0;0;0;\"\"\r\n";

struct DataFolderSafetyTest : ::testing::Test {
    TempFolder config;
    TempFolder data;

    void SetUp() override { WriteStore(Searches, URLs); }
    void WriteStore(const std::string& searches, const std::string& urls) const
    {
        data.Write("SearchList.csv", searches);
        data.Write("URLList.csv", urls);
        data.Write("schema.ini", "[SearchList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n\r\n"
                                 "[URLList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n");
    }
    QStringList DataArgs(const QStringList& args) const
    {
        return QStringList{QStringLiteral("--data-dir"), QString::fromStdString(data.Path())} + args;
    }
    CliResult Run(const QStringList& args, const QStringList& environment = {}) const
    {
        return RunCli(DataArgs(args), QString::fromStdString(config.Path()), environment);
    }
    CliResult AddSearch(const QString& name, const QStringList& extra = {}) const
    {
        return Run(QStringList{QStringLiteral("new"), QStringLiteral("--name"), name, QStringLiteral("--url"),
                               QStringLiteral("http://new/")} +
                   extra);
    }
    QStringList Files() const
    {
        return QDir(QString::fromStdString(data.Path())).entryList(QDir::Files | QDir::System);
    }
    QStringList KeptCopies() const
    {
        return QDir(QString::fromStdString(data.Path()))
            .entryList({QStringLiteral("*.not-fully-read-*")}, QDir::Files | QDir::Dirs | QDir::System);
    }
};

// A load that cannot read every row is not followed by a save that would make the loss permanent.
TEST_F(DataFolderSafetyTest, APartlyReadFolderIsNotSavedOverWithoutForce)
{
    struct Case {
        const char* what;
        std::string searches;
        std::string urls;
    } cases[] = {
        {"a value that is no number, and a zero byte", Searches,
         URLs.substr(0, URLs.size() - 5) + std::string("x\0;\"\"\r\n", 7)},
        {"a search ID beyond 32 bits", Searches + "4294967296;\"Big\";\"http://c/\";1;0;0\r\n",
         URLs + "0;4294967296;-1;\"http://c/\";\"\";\"\";\"\";\"\";0;0;0;1;0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore(c.searches, c.urls);

        const CliResult refused = AddSearch(QStringLiteral("Gamma"));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
        EXPECT_EQ(data.Read("SearchList.csv"), c.searches);
        EXPECT_EQ(data.Read("URLList.csv"), c.urls);
        EXPECT_TRUE(KeptCopies().isEmpty());
        for (const char* command : {"delete", "clear"}) {
            EXPECT_EQ(Run({QLatin1String(command), QStringLiteral("Alpha"), QStringLiteral("--yes")}).exitCode, 1);
            EXPECT_EQ(data.Read("URLList.csv"), c.urls);
        }
        // Refused before anything is fetched.
        EXPECT_EQ(Run({QStringLiteral("crawl"), QStringLiteral("Alpha")}).exitCode, 1);
        EXPECT_EQ(data.Read("URLList.csv"), c.urls);

        // Reading commands print what they could read and fail.
        const CliResult listed = Run({QStringLiteral("searches")});
        EXPECT_EQ(listed.exitCode, 1);
        EXPECT_NE(listed.out.find("Alpha"), std::string::npos);
        EXPECT_EQ(Run({QStringLiteral("results"), QStringLiteral("Alpha")}).exitCode, 1);
        const CliResult exported = Run({QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--force"),
                                        QStringLiteral("--file"), QString::fromStdString(config.File("out.txt"))});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_NE(config.Read("out.txt").find("http://a/1"), std::string::npos);

        // --force saves what was read, after keeping the files as they were.
        const CliResult forced = AddSearch(QStringLiteral("Gamma"), {QStringLiteral("--force")});
        EXPECT_EQ(forced.exitCode, 0) << forced.err;
        const QStringList kept = KeptCopies();
        ASSERT_EQ(kept.size(), 3) << forced.err;
        for (const QString& name : kept) {
            EXPECT_NE(forced.err.find(name.toStdString()), std::string::npos) << forced.err;
            const std::string original = name.section(QLatin1Char('.'), 0, 1).toStdString();
            if (original == "URLList.csv") {
                EXPECT_EQ(data.Read(name.toStdString()), c.urls);
            } else if (original == "SearchList.csv") {
                EXPECT_EQ(data.Read(name.toStdString()), c.searches);
            }
            QFile::remove(QString::fromStdString(data.File(name.toStdString())));
        }
        EXPECT_NE(data.Read("SearchList.csv").find("Gamma"), std::string::npos);
    }
}

// Other programs write CR-only line ends and UTF-16 with a byte-order mark: read as the program's own.
TEST_F(DataFolderSafetyTest, ForeignLineEndsAndUtf16AreReadWhole)
{
    const QString expectedSearches =
        QString::fromStdString(Run({QStringLiteral("searches"), QStringLiteral("--json")}).out);
    const QString expectedResults =
        QString::fromStdString(Run({QStringLiteral("results"), QStringLiteral("Alpha"), QStringLiteral("--json")}).out);
    ASSERT_NE(expectedResults.count(QStringLiteral("\"url\"")), 0);

    auto crOnly = [](std::string text) {
        std::erase(text, '\n');
        return text;
    };
    auto utf16 = [](const std::string& text, QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder(QString::fromStdString(text));
        return bytes.toStdString();
    };
    struct Case {
        const char* what;
        std::string searches;
        std::string urls;
    } cases[] = {
        {"CR only", crOnly(Searches), crOnly(URLs)},
        {"UTF-16LE", utf16(Searches, QStringConverter::Utf16LE), utf16(URLs, QStringConverter::Utf16LE)},
        {"UTF-16BE", utf16(Searches, QStringConverter::Utf16BE), utf16(URLs, QStringConverter::Utf16BE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore(c.searches, c.urls);
        const CliResult searches = Run({QStringLiteral("searches"), QStringLiteral("--json")});
        EXPECT_EQ(searches.exitCode, 0) << searches.err;
        EXPECT_EQ(QString::fromStdString(searches.out), expectedSearches);
        const CliResult results = Run({QStringLiteral("results"), QStringLiteral("Alpha"), QStringLiteral("--json")});
        EXPECT_EQ(results.exitCode, 0) << results.err;
        EXPECT_EQ(QString::fromStdString(results.out), expectedResults);
        // A save then writes the program's own form.
        EXPECT_EQ(Run({QStringLiteral("clear"), QStringLiteral("Beta"), QStringLiteral("--yes")}).exitCode, 0);
        EXPECT_EQ(data.Read("URLList.csv"), URLs.substr(0, URLs.find("0;1;-1;")));
    }
}

// The save is killed after each of its steps in turn: the folder always holds the old pair of list
// files or the new pair, never a mix.
TEST_F(DataFolderSafetyTest, AKillAtAnyStepOfASaveLeavesTheOldPairOrTheNewOne)
{
    const QStringList deleteAlpha{QStringLiteral("delete"), QStringLiteral("Alpha"), QStringLiteral("--yes")};
    ASSERT_EQ(Run(deleteAlpha).exitCode, 0);
    const std::string newSearches = data.Read("SearchList.csv");
    const std::string newURLs = data.Read("URLList.csv");
    ASSERT_EQ(newSearches, SearchHeader + "0;\"Beta\";\"http://b/\";2;0;0\r\n");

    // Steps: 1 search list written, 2 URL list written, 3 committed, 4 and 5 each file replaced,
    // 6 finished.
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        WriteStore(Searches, URLs);
        const CliResult killed = Run(deleteAlpha, {QStringLiteral("BRENVALE_TEST_KILL_SAVE_AFTER_STEP=%1").arg(step)});
        EXPECT_TRUE(killed.crashed);

        // The next program to open the folder sees one whole pair and leaves nothing behind.
        const CliResult listed = Run({QStringLiteral("searches")});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        const bool committed = step >= 3;
        EXPECT_EQ(data.Read("SearchList.csv"), committed ? newSearches : Searches);
        EXPECT_EQ(data.Read("URLList.csv"), committed ? newURLs : URLs);
        EXPECT_EQ(listed.out, committed ? "Beta\thttp://b/\t2\t0\t0\t1 of 2\t0\n"
                                        : "Alpha\thttp://a/\t3\t0\t0\t1 of 3\t0\n"
                                          "Beta\thttp://b/\t2\t0\t0\t1 of 2\t0\n");
        EXPECT_FALSE(Files().contains(QStringLiteral("SaveCommitted.txt")));
        // The next save clears what the killed one left.
        ASSERT_EQ(AddSearch(QStringLiteral("Gamma")).exitCode, 0);
        EXPECT_EQ(Files().size(), 4) << Files().join(QLatin1Char(' ')).toStdString(); // and Brenvale.lock
    }
}

// A save killed after its commit is finished even when the folder moved in the meantime.
TEST_F(DataFolderSafetyTest, ACommittedSaveIsFinishedInAMovedFolder)
{
    const CliResult killed = Run({QStringLiteral("delete"), QStringLiteral("Alpha"), QStringLiteral("--yes")},
                                 {QStringLiteral("BRENVALE_TEST_KILL_SAVE_AFTER_STEP=3")});
    ASSERT_TRUE(killed.crashed);
    const QString folder = QString::fromStdString(data.Path()).chopped(1);
    const QString moved = folder + QStringLiteral("-moved");
    ASSERT_TRUE(QDir().rename(folder, moved));
    const CliResult listed = RunCli({QStringLiteral("--data-dir"), moved, QStringLiteral("searches")},
                                    QString::fromStdString(config.Path()));
    ASSERT_TRUE(QDir().rename(moved, folder));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "Beta\thttp://b/\t2\t0\t0\t1 of 2\t0\n");
    EXPECT_EQ(data.Read("SearchList.csv"), SearchHeader + "0;\"Beta\";\"http://b/\";2;0;0\r\n");
    EXPECT_EQ(data.Read("URLList.csv").find("Alpha home"), std::string::npos);
}

// One writer per data folder: a second one is told who holds it and stops; readers go on.
TEST_F(DataFolderSafetyTest, ASecondWriterIsToldWhoHoldsTheFolder)
{
    {
        DataFolderLock holder(data.Path());
        ASSERT_TRUE(holder.TryLock("test-holder"));
        const CliResult refused = AddSearch(QStringLiteral("Gamma"));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("test-holder (process " + std::to_string(getpid()) + ")"), std::string::npos)
            << refused.err;
        EXPECT_EQ(data.Read("SearchList.csv"), Searches);
        EXPECT_EQ(Run({QStringLiteral("searches")}).exitCode, 0);
        EXPECT_EQ(Run({QStringLiteral("results"), QStringLiteral("Alpha")}).exitCode, 0);
    }
    // A lock file left by a process that is gone holds nothing.
    data.Write("Brenvale.lock", "999999999\nbrenvale-cli\n");
    const CliResult added = AddSearch(QStringLiteral("Gamma"));
    EXPECT_EQ(added.exitCode, 0) << added.err;
}

// Ten programs adding a search at once: every one that says it saved has its search kept.
TEST_F(DataFolderSafetyTest, WritersAtOnceLoseNothing)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.Path()));
    for (int i = 0; i < 10; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(BRENVALE_CLI_PATH),
                       DataArgs({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("S%1").arg(i),
                                 QStringLiteral("--url"), QStringLiteral("http://s%1/").arg(i)}));
        processes.push_back(std::move(process));
    }
    int saved = 0;
    for (size_t i = 0; i < processes.size(); ++i) {
        ASSERT_TRUE(processes[i]->waitForFinished(30000));
        const int code = processes[i]->exitCode();
        EXPECT_TRUE(code == 0 || code == 1);
        const bool kept = data.Read("SearchList.csv").find("\"S" + std::to_string(i) + "\"") != std::string::npos;
        EXPECT_EQ(kept, code == 0) << "S" << i << ": " << processes[i]->readAllStandardError().toStdString();
        saved += code == 0 ? 1 : 0;
    }
    EXPECT_GE(saved, 1);
    EXPECT_NE(data.Read("URLList.csv").find("Alpha home"), std::string::npos);
}

// Storage files that are FIFOs, devices or folders give a clear error: no hang, no abort.
TEST_F(DataFolderSafetyTest, ListFilesThatAreNotRegularFilesAreRefused)
{
    for (const char* name : {"URLList.csv", "SearchList.csv"}) {
        for (const char* kind : {"fifo", "device", "folder"}) {
            SCOPED_TRACE(std::string(name) + " as a " + kind);
            WriteStore(Searches, URLs);
            const std::string path = data.File(name);
            QFile::remove(QString::fromStdString(path));
            if (std::string(kind) == "fifo")
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            else if (std::string(kind) == "device")
                ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            else
                ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));

            const CliResult listed = Run({QStringLiteral("searches")});
            EXPECT_EQ(listed.exitCode, 1);
            EXPECT_NE(listed.err.find("is not a regular file"), std::string::npos) << listed.err;
            const CliResult refused = AddSearch(QStringLiteral("Gamma"));
            EXPECT_EQ(refused.exitCode, 1);
            const QFileInfo entry(QString::fromStdString(path));
            EXPECT_FALSE(entry.isFile());
            EXPECT_TRUE(entry.exists() || entry.isSymLink());
            // Gone before the next case writes the files again: writing to a FIFO would block.
            if (entry.isDir())
                QDir(QString::fromStdString(path)).removeRecursively();
            else
                ::unlink(path.c_str());
        }
    }
}

// Text output shows a page's control characters escaped: a title must not steer the terminal.
TEST_F(DataFolderSafetyTest, TextOutputEscapesControlCharacters)
{
    WriteStore(SearchHeader + "0;\"Red \x1b[31m\";\"http://a/\";3;0;0\r\n",
               URLHeader + "0;0;-1;\"http://a/\";\"\";\"\x1b]0;owned\x07Title\x1b[2J\";\"\";\"\";0;0;0;3;0\r\n");
    const CliResult results = Run({QStringLiteral("results"), QStringLiteral("#0")});
    EXPECT_EQ(results.exitCode, 0) << results.err;
    EXPECT_EQ(results.out, "0\t-1\t3\t0\t0\t0\t0\thttp://a/\t\t\\x1b]0;owned\\x07Title\\x1b[2J\t\t\n");
    const CliResult searches = Run({QStringLiteral("searches")});
    EXPECT_EQ(searches.out, "Red \\x1b[31m\thttp://a/\t3\t0\t0\t1 of 1\t0\n");
    // JSON keeps the characters, escaped its own way.
    const QJsonArray rows =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(
                Run({QStringLiteral("results"), QStringLiteral("#0"), QStringLiteral("--json")}).out))
            .array();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("title")].toString(), QStringLiteral("\x1b]0;owned\x07Title\x1b[2J"));
}

// Runs brenvale-cli with its output to a file; returns its peak resident memory in bytes, -1 when
// it failed. The peak is read from the process's own high-water mark while it runs (rusage would
// include this test's memory, which a spawned child starts from).
long PeakMemoryOfCli(const QStringList& args, const QString& configHome, const QString& outPath)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(outPath);
    process.start(QStringLiteral(BRENVALE_CLI_PATH), args);
    if (!process.waitForStarted())
        return -1;
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    long peak = 0;
    while (!process.waitForFinished(2)) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = std::max(peak, line.mid(6).trimmed().split(' ').value(0).toLong() * 1024L);
        }
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? peak : -1;
}

// results prints a search of any size record by record: its memory stays under twice the files' size.
TEST_F(DataFolderSafetyTest, ResultsOfAHugeSearchStreamInBoundedMemory)
{
    constexpr int Records = 300000;
    std::string urls = URLHeader;
    urls.reserve(size_t(Records) * 140);
    for (int i = 0; i < Records; ++i) {
        const std::string n = std::to_string(i);
        urls += n + ";0;" + std::to_string(i / 10 - 1) + ";\"http://host" + std::to_string(i % 97) +
                ".example.com/path/page" + n + ".html\";\"Link " + n + "\";\"Title of page " + n +
                "\";\"\";\"\";2;1234;0;3;0\r\n";
    }
    WriteStore(SearchHeader + "0;\"Huge\";\"http://host0.example.com/\";3;0;0\r\n", urls);
    const long filesSize = long(urls.size() + Searches.size());

    for (const bool json : {true, false}) {
        SCOPED_TRACE(json ? "JSON" : "text");
        QStringList args = DataArgs({QStringLiteral("results"), QStringLiteral("Huge")});
        if (json)
            args << QStringLiteral("--json");
        const long peak = PeakMemoryOfCli(args, QString::fromStdString(config.Path()),
                                          QString::fromStdString(config.File("out.txt")));
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak, 2 * filesSize) << "peak " << peak / 1024 << " KiB for " << filesSize / 1024 << " KiB of files";
        const std::string printed = config.Read("out.txt");
        if (json) {
            const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(printed)).array();
            ASSERT_EQ(rows.size(), Records);
            EXPECT_EQ(rows[25].toObject()[QStringLiteral("parent_id")].toInt(), 1);
            EXPECT_EQ(rows[5].toObject()[QStringLiteral("parent_id")].toInt(), -1);
            EXPECT_EQ(rows[Records - 1].toObject()[QStringLiteral("title")].toString(),
                      QStringLiteral("Title of page %1").arg(Records - 1));
        } else {
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), Records);
        }
    }
}

} // namespace
