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
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The column order shared by all the search lists below. The header row and the CRLF ends matter,
// because several tests compare whole files byte for byte.
const std::string SearchHeader = "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n";
// Rows may stop early: some tests write only the first 13 columns, up to Deleted, and still expect
// the folder to read whole.
const std::string URLHeader = "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;"
                              "State;Deleted;Status;Redirect;FinalURL;ContentType;ResponseMs;Fetched;Checked\r\n";
// Two searches in the writer's own form, so that a save of the same data writes the same bytes.
const std::string Searches = SearchHeader + "0;\"Alpha\";\"http://a/\";3;0;0\r\n"
                                            "1;\"Beta\";\"http://b/\";2;0;0\r\n";
// Query_ID, the second column, ties a record to its search: three rows belong to search 0 and two
// to search 1. IDs start again at 0 in each search, and Parent_ID -1 marks a first record. Beta's
// rows must stay last, since one test cuts the text at "0;1;-1;" to get the file without them.
// Only the first record of each search has State 3, which gives the "1 of 3" and "1 of 2" in the
// listings.
const std::string URLs = URLHeader +
                         "0;0;-1;\"http://a/\";\"\";\"Alpha home\";\"\";\"\";0;100;0;3;0;200;0;\"\";\"\";0;\"\";0\r\n"
                         "1;0;0;\"http://a/1\";\"One\";\"\";\"\";\"\";1;0;0;1;0;0;0;\"\";\"\";0;\"\";0\r\n"
                         "2;0;0;\"http://a/2\";\"Two\";\"\";\"\";\"\";1;0;0;1;0;0;0;\"\";\"\";0;\"\";0\r\n"
                         "0;1;-1;\"http://b/\";\"\";\"Beta home\";\"\";\"\";0;100;0;3;0;200;0;\"\";\"\";0;\"\";0\r\n"
                         "1;1;0;\"http://b/1\";\"One\";\"\";\"\";\"\";1;0;0;1;0;0;0;\"\";\"\";0;\"\";0\r\n";

const std::string LinkHeader = "Query_ID;From_ID;To_ID;Text\r\n";
// From_ID and To_ID are record IDs within the search named by Query_ID. Beta's link therefore has
// to change its first column from 1 to 0 when Alpha is deleted and Beta moves up.
const std::string Links = LinkHeader + "0;0;1;\"One\"\r\n"
                                       "0;0;2;\"Two\"\r\n"
                                       "1;0;1;\"One of Beta\"\r\n";

// Each test gets a fresh pair of folders holding the two-search store. The program runs as a
// separate process on them, so the tests see it only through exit code, output and the files it
// leaves.
struct DataFolderSafetyTest : ::testing::Test {
    // Serves as the program's configuration home, and as a place outside the data folder for
    // exports and for files that must stay untouched.
    TempFolder config;
    TempFolder data;

    void SetUp() override { WriteStore(Searches, URLs); }
    // Rewrites the four store files and nothing else: a lock file, kept copies or leftovers of a
    // killed save stay, so loops that count files must clear those themselves. The schema has no
    // section for LinkList.csv; a save adds it.
    void WriteStore(const std::string& searches, const std::string& urls, const std::string& links = Links) const
    {
        data.Write("SearchList.csv", searches);
        data.Write("URLList.csv", urls);
        data.Write("LinkList.csv", links);
        data.Write("schema.ini", "[SearchList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n\r\n"
                                 "[URLList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n");
    }
    // Puts the folder option in front of the command, so each call works on the test's own data
    // folder.
    QStringList DataArgs(const QStringList& args) const
    {
        return QStringList{QStringLiteral("--data-dir"), QString::fromStdString(data.Path())} + args;
    }
    // The environment entries are "NAME=value" strings; the save test uses them to switch on the
    // program's kill hook.
    CliResult Run(const QStringList& args, const QStringList& environment = {}) const
    {
        return RunCli(DataArgs(args), QString::fromStdString(config.Path()), environment);
    }
    // The standard writer of these tests: it loads the store, adds one search without any records
    // and saves. The URL and link lists must therefore come out of it with the same content.
    CliResult AddSearch(const QString& name, const QStringList& extra = {}) const
    {
        return Run(QStringList{QStringLiteral("new"), QStringLiteral("--name"), name, QStringLiteral("--url"),
                               QStringLiteral("http://new/")} +
                   extra);
    }
    // QDir::System is needed to list FIFOs and dangling links as well, which QDir::Files alone
    // leaves out. Folders and hidden files are not listed.
    QStringList Files() const
    {
        return QDir(QString::fromStdString(data.Path())).entryList(QDir::Files | QDir::System);
    }
    // Finds what a forced save put aside, whatever kind of entry it is. The names are the original
    // file name followed by ".not-fully-read-" and a suffix.
    QStringList KeptCopies() const
    {
        return QDir(QString::fromStdString(data.Path()))
            .entryList({QStringLiteral("*.not-fully-read-*")}, QDir::Files | QDir::Dirs | QDir::System);
    }
};

// A load that cannot read every row is not followed by a save that would make the loss permanent.
TEST_F(DataFolderSafetyTest, APartlyReadFolderIsNotSavedOverWithoutForce)
{
    // The first case cuts the 7 bytes `;"";0` CR LF off the last row and appends 9 others, so
    // ResponseMs becomes "0x" plus a zero byte and the two last columns follow again. The length 9
    // must be given, or the string would end at the zero byte. In the second case 4294967296 is
    // 2^32: cut to 32 bits it would be 0, the ID of Alpha.
    struct Case {
        const char* what;
        std::string searches;
        std::string urls;
    } cases[] = {
        {"a value that is no number, and a zero byte", Searches,
         URLs.substr(0, URLs.size() - 7) + std::string("x\0;\"\";0\r\n", 9)},
        {"a search ID beyond 32 bits", Searches + "4294967296;\"Big\";\"http://c/\";1;0;0\r\n",
         URLs + "0;4294967296;-1;\"http://c/\";\"\";\"\";\"\";\"\";0;0;0;1;0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore(c.searches, c.urls);

        // A plain writer must stop, name the option that overrides the refusal, and leave both
        // lists as they were, without putting copies aside.
        const CliResult refused = AddSearch(QStringLiteral("Gamma"));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
        EXPECT_EQ(data.Read("SearchList.csv"), c.searches);
        EXPECT_EQ(data.Read("URLList.csv"), c.urls);
        EXPECT_TRUE(KeptCopies().isEmpty());
        // Commands that remove data are refused in the same way; --yes does not stand in for
        // --force.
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
        // For an export --force does not hide the incomplete reading: the readable records are
        // written, yet the exit code stays 1.
        const CliResult exported = Run({QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--force"),
                                        QStringLiteral("--file"), QString::fromStdString(config.File("out.txt"))});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_NE(config.Read("out.txt").find("http://a/1"), std::string::npos);

        // --force saves what was read, after keeping the files as they were.
        const CliResult forced = AddSearch(QStringLiteral("Gamma"), {QStringLiteral("--force")});
        EXPECT_EQ(forced.exitCode, 0) << forced.err;
        const QStringList kept = KeptCopies();
        // Four copies: the three lists and schema.ini. The whole set is kept, even the files that
        // had no fault, so that the copies still belong together.
        ASSERT_EQ(kept.size(), 4) << forced.err;
        for (const QString& name : kept) {
            // The user has to learn the name of each copy from the error output.
            EXPECT_NE(forced.err.find(name.toStdString()), std::string::npos) << forced.err;
            // The first two dot-separated parts give the original name:
            // "URLList.csv.not-fully-read-..." becomes "URLList.csv".
            const std::string original = name.section(QLatin1Char('.'), 0, 1).toStdString();
            if (original == "URLList.csv") {
                EXPECT_EQ(data.Read(name.toStdString()), c.urls);
            } else if (original == "SearchList.csv") {
                EXPECT_EQ(data.Read(name.toStdString()), c.searches);
            }
            // Removed so that the next case starts with no copies, as its check after the refused
            // save and its count of four expect.
            QFile::remove(QString::fromStdString(data.File(name.toStdString())));
        }
        EXPECT_NE(data.Read("SearchList.csv").find("Gamma"), std::string::npos);
    }
}

// Other programs write CR-only line ends and UTF-16 with a byte-order mark: read as the program's own.
TEST_F(DataFolderSafetyTest, ForeignLineEndsAndUtf16AreReadWhole)
{
    // The expected output is the program's own reading of the normal files, so it must be taken
    // before the loop overwrites them.
    const QString expectedSearches =
        QString::fromStdString(Run({QStringLiteral("searches"), QStringLiteral("--json")}).out);
    const QString expectedResults =
        QString::fromStdString(Run({QStringLiteral("results"), QStringLiteral("Alpha"), QStringLiteral("--json")}).out);
    // Guards the comparisons below: had the listing no records, equal outputs would prove nothing.
    ASSERT_NE(expectedResults.count(QStringLiteral("\"url\"")), 0);

    // Dropping each LF turns the CRLF ends into lone CRs.
    auto crOnly = [](std::string text) {
        std::erase(text, '\n');
        return text;
    };
    // The encoding is named with its byte order, so the result does not depend on the machine. The
    // conversion goes by length, which keeps the zero byte that UTF-16 puts beside each ASCII
    // character.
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
        // Clearing Beta drops its two rows, which are the last ones. What remains is the header
        // and Alpha's three rows, again in UTF-8 with CRLF whatever form was read.
        EXPECT_EQ(data.Read("URLList.csv"), URLs.substr(0, URLs.find("0;1;-1;")));
    }
}

// The save is killed after each of its steps in turn: the folder always holds the old pair of list
// files or the new pair, never a mix.
TEST_F(DataFolderSafetyTest, AKillAtAnyStepOfASaveLeavesTheOldFilesOrTheNewOnes)
{
    // Deleting the first search changes all three lists at once, because Beta is renumbered from 1
    // to 0. A mix of old and new files would thus pair a search with the wrong records.
    const QStringList deleteAlpha{QStringLiteral("delete"), QStringLiteral("Alpha"), QStringLiteral("--yes")};
    // One undisturbed run supplies the new state to compare with; the loop puts the old one back
    // before each kill.
    ASSERT_EQ(Run(deleteAlpha).exitCode, 0);
    const std::string newSearches = data.Read("SearchList.csv");
    const std::string newURLs = data.Read("URLList.csv");
    const std::string newLinks = data.Read("LinkList.csv");
    // Pins the renumbering, so that the old and new states are known to differ in the way the test
    // needs.
    ASSERT_EQ(newSearches, SearchHeader + "0;\"Beta\";\"http://b/\";2;0;0\r\n");
    ASSERT_EQ(newLinks, LinkHeader + "0;0;1;\"One of Beta\"\r\n");

    // In "1 of 3" the 3 counts the search's records, so a listing that mixed old searches with new
    // records would show other numbers.
    const std::string oldListing = "Alpha\thttp://a/\t3\t0\t0\t1 of 3\t0\n"
                                   "Beta\thttp://b/\t2\t0\t0\t1 of 2\t0\n";
    const std::string newListing = "Beta\thttp://b/\t2\t0\t0\t1 of 2\t0\n";

    // Steps: 1 search list written, 2 URL list written, 3 link list written, 4 committed, 5 to 7
    // each file replaced, 8 finished.
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        WriteStore(Searches, URLs);
        // The hook must really have fired. Even after step 8, with the save complete, the process
        // has to end by the kill and not by a normal exit.
        const CliResult killed = Run(deleteAlpha, {QStringLiteral("BRENVALE_TEST_KILL_SAVE_AFTER_STEP=%1").arg(step)});
        EXPECT_TRUE(killed.crashed);

        // A reader changes nothing and shows one whole set: the old one until the new one is
        // wholly in place; between the renames it shows nothing and fails.
        const QStringList left = Files();
        const std::string searchesLeft = data.Read("SearchList.csv");
        const CliResult listed = Run({QStringLiteral("searches")});
        EXPECT_EQ(Files(), left);
        EXPECT_EQ(data.Read("SearchList.csv"), searchesLeft);
        // After steps 5 and 6 one or two of the three lists are replaced, so the set on disk is
        // mixed. After step 4 nothing is replaced yet and the old listing still holds; after step
        // 7 all three are new.
        if (step == 5 || step == 6) {
            EXPECT_EQ(listed.exitCode, 1);
            EXPECT_EQ(listed.out, "");
            EXPECT_NE(listed.err.find("not from one save"), std::string::npos) << listed.err;
        } else {
            EXPECT_EQ(listed.exitCode, 0) << listed.err;
            EXPECT_EQ(listed.out, step < 5 ? oldListing : newListing);
        }

        // The next writer finishes a committed save, then saves its own change on top, and clears
        // what the killed one left.
        const bool committed = step >= 4;
        ASSERT_EQ(AddSearch(QStringLiteral("Gamma")).exitCode, 0);
        // Gamma is appended behind the existing rows, so the earlier content must be an exact
        // prefix. The two other lists must match completely, as a new search has neither records
        // nor links.
        EXPECT_TRUE(data.Read("SearchList.csv").starts_with(committed ? newSearches : Searches))
            << data.Read("SearchList.csv");
        EXPECT_EQ(data.Read("URLList.csv"), committed ? newURLs : URLs);
        EXPECT_EQ(data.Read("LinkList.csv"), committed ? newLinks : Links);
        // The three lists, schema.ini and the lock file: no pending file and no commit marker may
        // remain. The next round relies on this too, since WriteStore would not remove them.
        EXPECT_EQ(Files().size(), 5) << Files().join(QLatin1Char(' ')).toStdString(); // and Brenvale.lock
    }
}

// A save killed after its commit is finished even when the folder moved in the meantime.
TEST_F(DataFolderSafetyTest, ACommittedSaveIsFinishedInAMovedFolder)
{
    // Step 4 is the point where the save is committed but no list has been replaced, so all the
    // renaming is left to the next writer.
    const CliResult killed = Run({QStringLiteral("delete"), QStringLiteral("Alpha"), QStringLiteral("--yes")},
                                 {QStringLiteral("BRENVALE_TEST_KILL_SAVE_AFTER_STEP=4")});
    ASSERT_TRUE(killed.crashed);
    // The path ends in a slash; without cutting it, "-moved" would name an entry inside the folder
    // instead of one beside it.
    const QString folder = QString::fromStdString(data.Path()).chopped(1);
    const QString moved = folder + QStringLiteral("-moved");
    ASSERT_TRUE(QDir().rename(folder, moved));
    // Calls RunCli directly because Run would pass the folder's former path.
    const CliResult added =
        RunCli({QStringLiteral("--data-dir"), moved, QStringLiteral("new"), QStringLiteral("--name"),
                QStringLiteral("Gamma"), QStringLiteral("--url"), QStringLiteral("http://new/")},
               QString::fromStdString(config.Path()));
    // Moved back before the results are checked, because data reads through the original path.
    ASSERT_TRUE(QDir().rename(moved, folder));
    EXPECT_EQ(added.exitCode, 0) << added.err;
    // Both changes must show: the finished delete gives Beta number 0, and the new search follows
    // as number 1.
    EXPECT_TRUE(data.Read("SearchList.csv").starts_with(SearchHeader + "0;\"Beta\";\"http://b/\";2;0;0\r\n1;\"Gamma\""))
        << data.Read("SearchList.csv");
    EXPECT_EQ(data.Read("URLList.csv").find("Alpha home"), std::string::npos);
    EXPECT_FALSE(Files().contains(QStringLiteral("SaveCommitted.txt")));
}

// A commit marker is obeyed only when it asks for what a save does; a data folder received from
// someone else cannot move, overwrite or replace anything through it, nor make a command hang.
TEST_F(DataFolderSafetyTest, PlantedCommitMarkersMoveNothing)
{
    // The data folder beside a folder of the user's own files.
    TempFolder root;
    // Both paths keep a trailing slash so that a file name can be appended directly. The two
    // folders are siblings, which makes "../outside/" in a marker lead from one to the other.
    const std::string folder = root.File("data/");
    const std::string outside = root.File("outside/");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(outside)));
    const std::string marker = folder + "SaveCommitted.txt";
    // Returns true only when all the bytes were written, so a half-planted case stops the test
    // instead of passing unnoticed.
    auto write = [](const std::string& path, const std::string& bytes) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    };
    // The placeholder text keeps a file that cannot be opened apart from an empty one.
    auto read = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(unreadable)");
    };
    // Includes folders, FIFOs and dangling links, so a planted entry of any of these kinds shows
    // up in the comparisons.
    auto entries = [](const std::string& path) {
        return QDir(QString::fromStdString(path)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    };
    // lstat looks at the entry itself; stat would follow a link and call it regular when its
    // target is.
    auto regular = [](const std::string& path) {
        struct stat status = {};
        return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    };
    // The counterpart of Run for this test's own data folder.
    auto run = [&](const QStringList& args) {
        return RunCli(QStringList{QStringLiteral("--data-dir"), QString::fromStdString(folder)} + args,
                      QString::fromStdString(config.Path()));
    };

    // A marker holds pairs of lines, the file to move and the name it gets. Planting is a function
    // because the folders are emptied before each case. In the last two cases reading would not
    // end: opening a FIFO waits for a writer, and /dev/zero has no end, so such a marker has to be
    // recognised by its kind.
    struct Case {
        const char* what;
        std::function<bool()> plant;
    } cases[] = {
        {"names that leave the folder", [&] { return write(marker, "../outside/keep.txt\n../outside/moved.txt\n"); }},
        {"an absolute target",
         [&] { return write(folder + "payload", "planted\n") && write(marker, "payload\n" + outside + "keep.txt\n"); }},
        {"the URL list over the search list", [&] { return write(marker, "URLList.csv\nSearchList.csv\n"); }},
        {"the link list over the URL list",
         [&] {
             // The source is a proper pending file, but the target is another list than the one it
             // belongs to.
             return write(folder + "LinkList.csv.new", "planted\n") && write(marker, "LinkList.csv.new\nURLList.csv\n");
         }},
        {"the link list twice",
         [&] {
             // Each pair alone is what a save asks for; only the repetition gives the marker away.
             return write(folder + "LinkList.csv.new", LinkHeader) &&
                    write(marker, "LinkList.csv.new\nLinkList.csv\nLinkList.csv.new\nLinkList.csv\n");
         }},
        {"a marker that is a link",
         [&] {
             // The text is a valid request here. The marker must be refused for being a link, not
             // for what it says.
             return write(folder + "SearchList.csv.new", "planted\n") &&
                    write(outside + "marker.txt", "SearchList.csv.new\nSearchList.csv\n") &&
                    ::symlink((outside + "marker.txt").c_str(), marker.c_str()) == 0;
         }},
        {"a pending file that is a link out of the folder",
         [&] {
             // Moving this link into place would make SearchList.csv point to the user's file, and
             // a later write could go through it. The check for a regular file at the end covers
             // this.
             return ::symlink((outside + "keep.txt").c_str(), (folder + "SearchList.csv.new").c_str()) == 0 &&
                    write(marker, "SearchList.csv.new\nSearchList.csv\n");
         }},
        {"a FIFO", [&] { return ::mkfifo(marker.c_str(), 0644) == 0; }},
        {"a link to /dev/zero", [&] { return ::symlink("/dev/zero", marker.c_str()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(QString::fromStdString(folder)).removeRecursively();
        QDir(QString::fromStdString(outside)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(outside)));
        // LinkList.csv is left out, so a case can bring its own pending one; the folder must still
        // read without errors.
        ASSERT_TRUE(write(folder + "SearchList.csv", Searches) && write(folder + "URLList.csv", URLs) &&
                    write(folder + "schema.ini", data.Read("schema.ini")));
        ASSERT_TRUE(write(outside + "keep.txt", "the user's own file\n"));
        ASSERT_TRUE(c.plant());
        // Taken after planting, since a case may itself add a file to either folder.
        const QStringList outsideBefore = entries(outside);
        const QStringList folderBefore = entries(folder);

        // A reader renames nothing, says what it found and shows the searches as they are.
        const CliResult listed = run({QStringLiteral("searches")});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_EQ(listed.out, "Alpha\thttp://a/\t3\t0\t0\t1 of 3\t0\n"
                              "Beta\thttp://b/\t2\t0\t0\t1 of 2\t0\n");
        // The marker is named with its full path, as the user may have to look at it.
        EXPECT_NE(listed.err.find("\"" + marker + "\" was refused"), std::string::npos) << listed.err;
        EXPECT_EQ(entries(folder).join(QLatin1Char(' ')).toStdString(),
                  folderBefore.join(QLatin1Char(' ')).toStdString());

        // A writer keeps the marker aside, says so, and saves as usual.
        const CliResult added = run({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("Gamma"),
                                     QStringLiteral("--url"), QStringLiteral("http://new/")});
        EXPECT_EQ(added.exitCode, 0) << added.err;
        EXPECT_NE(added.err.find("\"" + marker + "\" was refused"), std::string::npos) << added.err;
        // The refused marker can itself be a FIFO or a link, hence the wide filter.
        const QStringList aside =
            QDir(QString::fromStdString(folder))
                .entryList({QStringLiteral("SaveCommitted.txt.refused-*")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1) << entries(folder).join(QLatin1Char(' ')).toStdString();
        // value(0) gives an empty string when nothing was kept, so the test reports a failure here
        // instead of crashing.
        EXPECT_NE(added.err.find("kept as \"" + aside.value(0).toStdString() + "\""), std::string::npos) << added.err;
        EXPECT_FALSE(entries(folder).contains(QStringLiteral("SaveCommitted.txt")));
        // The planted rows must not have reached either list: the old searches are still the start
        // of the file, with Gamma behind them.
        EXPECT_TRUE(read(folder + "SearchList.csv").starts_with(Searches)) << read(folder + "SearchList.csv");
        EXPECT_EQ(read(folder + "URLList.csv"), URLs);
        EXPECT_TRUE(regular(folder + "SearchList.csv"));
        EXPECT_TRUE(regular(folder + "URLList.csv"));

        EXPECT_EQ(entries(outside).join(QLatin1Char(' ')).toStdString(),
                  outsideBefore.join(QLatin1Char(' ')).toStdString());
        // The listing above compares names only; this catches an overwrite of the content.
        EXPECT_EQ(read(outside + "keep.txt"), "the user's own file\n");
    }
}

// A link named like the lock file is not written through: the writer stops as for a held lock.
TEST_F(DataFolderSafetyTest, ALinkNamedLikeTheLockFileIsNotWrittenThrough)
{
    // The target lies outside the data folder, so writing the holder's name through the link would
    // destroy a file that has nothing to do with the store.
    config.Write("keep.txt", "the user's own file\n");
    ASSERT_EQ(::symlink(config.File("keep.txt").c_str(), data.File("Brenvale.lock").c_str()), 0);
    const CliResult refused = AddSearch(QStringLiteral("Gamma"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("\"Brenvale.lock\" is a symbolic link"), std::string::npos) << refused.err;
    EXPECT_EQ(config.Read("keep.txt"), "the user's own file\n");
    EXPECT_EQ(data.Read("SearchList.csv"), Searches);

    // Nor is anything else than a regular file used as the lock.
    ::unlink(data.File("Brenvale.lock").c_str());
    // Opening a FIFO for writing can block until a reader comes, so the program has to refuse it
    // without waiting.
    ASSERT_EQ(::mkfifo(data.File("Brenvale.lock").c_str(), 0644), 0);
    const CliResult fifo = AddSearch(QStringLiteral("Gamma"));
    EXPECT_EQ(fifo.exitCode, 1);
    EXPECT_NE(fifo.err.find("\"Brenvale.lock\" is not a regular file"), std::string::npos) << fifo.err;
    EXPECT_EQ(data.Read("SearchList.csv"), Searches);
}

// One writer per data folder: a second one is told who holds it and stops; readers go on.
TEST_F(DataFolderSafetyTest, ASecondWriterIsToldWhoHoldsTheFolder)
{
    {
        // The inner block ends this lock's lifetime before the second half of the test, which
        // needs the folder free.
        DataFolderLock holder(data.Path());
        ASSERT_TRUE(holder.TryLock("test-holder"));
        const CliResult refused = AddSearch(QStringLiteral("Gamma"));
        EXPECT_EQ(refused.exitCode, 1);
        // The holder is this test process, so the message must show its own process number beside
        // the name it gave to TryLock.
        EXPECT_NE(refused.err.find("test-holder (process " + std::to_string(getpid()) + ")"), std::string::npos)
            << refused.err;
        EXPECT_EQ(data.Read("SearchList.csv"), Searches);
        // Reading commands must work while the lock is held.
        EXPECT_EQ(Run({QStringLiteral("searches")}).exitCode, 0);
        EXPECT_EQ(Run({QStringLiteral("results"), QStringLiteral("Alpha")}).exitCode, 0);
    }
    // A lock file left by a process that is gone holds nothing.
    data.Write("Brenvale.lock", "999999999\nbrenvale-cli\n");
    // The number in the file is above the highest process ID that Linux gives out, so no running
    // process can match it. The mere presence of the file must not stop a writer.
    const CliResult added = AddSearch(QStringLiteral("Gamma"));
    EXPECT_EQ(added.exitCode, 0) << added.err;
}

// Ten programs adding a search at once: every one that says it saved has its search kept.
TEST_F(DataFolderSafetyTest, WritersAtOnceLoseNothing)
{
    // QProcess can be neither copied nor moved, so the vector holds pointers. The processes are
    // started directly because the test needs them all running before it waits for the first.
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
        // A writer that finds the folder locked may give up with 1; a crash or another code is not
        // accepted.
        EXPECT_TRUE(code == 0 || code == 1);
        const bool kept = data.Read("SearchList.csv").find("\"S" + std::to_string(i) + "\"") != std::string::npos;
        // Checks both directions: a reported success must be in the file, and a reported failure
        // must not have left its search there.
        EXPECT_EQ(kept, code == 0) << "S" << i << ": " << processes[i]->readAllStandardError().toStdString();
        saved += code == 0 ? 1 : 0;
    }
    // How many get the lock depends on timing, so only the minimum is fixed.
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
            // The regular file has to go first, because mkfifo, symlink and mkpath do not replace
            // it.
            const std::string path = data.File(name);
            QFile::remove(QString::fromStdString(path));
            if (std::string(kind) == "fifo")
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            else if (std::string(kind) == "device")
                ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            else
                ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));

            // The listing needs both files, since it shows record counts beside the searches, so
            // either one being unusable must fail it.
            const CliResult listed = Run({QStringLiteral("searches")});
            EXPECT_EQ(listed.exitCode, 1);
            EXPECT_NE(listed.err.find("is not a regular file"), std::string::npos) << listed.err;
            const CliResult refused = AddSearch(QStringLiteral("Gamma"));
            EXPECT_EQ(refused.exitCode, 1);
            // QFileInfo follows links, so the link to /dev/zero counts as existing but not as a
            // file. Together the two checks show that the refused save neither removed the entry
            // nor put a regular file in its place.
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

// results lists the records of the search it was asked for, or fails: a save that comes between
// its reading of the searches and of the records (held there by a test hook) never puts another
// search's records, or none, under the asked name.
TEST_F(DataFolderSafetyTest, ResultsNeverListRecordsOfAnotherSave)
{
    // After Alpha is deleted Beta moves from 1 to 0. Number 0, looked up for Alpha, would then
    // give Beta's records, and number 1, looked up for Beta, would give none. The two cases cover
    // these two wrong answers.
    struct Case {
        const char* what;
        const char* listed;
        const char* deleted; // by the save in between, which numbers the searches anew
    } cases[] = {
        {"the listed search deleted, another one in its place", "Alpha", "Alpha"},
        {"an earlier search deleted", "Beta", "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore(Searches, URLs);
        // Run directly, because the test must talk to the process while it is paused.
        QProcess results;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.Path()));
        environment.insert(QStringLiteral("BRENVALE_TEST_PAUSE_BEFORE_RECORDS"), QStringLiteral("1"));
        results.setProcessEnvironment(environment);
        // waitForReadyRead watches only the current read channel, which is standard output by
        // default, while the pause message comes on standard error.
        results.setReadChannel(QProcess::StandardError);
        results.start(QStringLiteral(BRENVALE_CLI_PATH),
                      DataArgs({QStringLiteral("results"), QLatin1String(c.listed)}));
        QByteArray err;
        // The message may arrive in pieces, so the text is collected until the whole word has
        // come.
        while (!err.contains("paused\n")) {
            ASSERT_TRUE(results.waitForReadyRead(30000)) << "results did not pause: " << err.toStdString();
            err += results.readAllStandardError();
        }

        // The delete must succeed during the pause, so a reader must not keep writers out.
        ASSERT_EQ(Run({QStringLiteral("delete"), QLatin1String(c.deleted), QStringLiteral("--yes")}).exitCode, 0);
        // The line on standard input lets the paused process go on to read the records, now from
        // the newer save.
        results.write("\n");
        results.closeWriteChannel();
        ASSERT_TRUE(results.waitForFinished(30000));
        err += results.readAllStandardError();
        EXPECT_EQ(results.exitCode(), 1);
        // Nothing may be printed before the change is noticed, or a script would take the partial
        // output for an answer.
        EXPECT_EQ(results.readAllStandardOutput().toStdString(), "");
        EXPECT_TRUE(err.contains("saved again")) << err.toStdString();
    }
}

// A forced save after a load that could not read schema.ini writes a good one, so the folder reads
// whole again: later saves and starts keep nothing more aside.
TEST_F(DataFolderSafetyTest, AForcedSaveMendsAnUnreadableSchema)
{
    const std::string schema = "[SearchList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n\r\n"
                               "[URLList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n";
    // The CR-only text shows that the line ends accepted in the lists do not count as readable in
    // schema.ini.
    std::string crOnly = schema;
    std::erase(crOnly, '\n');
    struct Case {
        const char* what;
        std::string schema;
    } cases[] = {
        {"garbage", "\x01\x02 no schema \xff\r\n[SearchList.csv\r\n"},
        {"CR-only line ends", crOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies from the case before would spoil the count of four below.
        for (const QString& name : KeptCopies())
            QFile::remove(QString::fromStdString(data.File(name.toStdString())));
        WriteStore(Searches, URLs);
        data.Write("schema.ini", c.schema);
        // The lists themselves are in order; the schema alone makes the reading incomplete.
        ASSERT_EQ(Run({QStringLiteral("searches")}).exitCode, 1);

        // The first forced save keeps four copies and writes a good schema. The second finds the
        // folder whole and must keep nothing, although --force is given again: the count stays 4
        // and does not become 8.
        for (const char* name : {"Gamma", "Delta"}) {
            const CliResult forced = AddSearch(QLatin1String(name), {QStringLiteral("--force")});
            EXPECT_EQ(forced.exitCode, 0) << forced.err;
        }
        EXPECT_EQ(KeptCopies().size(), 4) << KeptCopies().join(QLatin1Char(' ')).toStdString();
        const QStringList keptSchema = KeptCopies().filter(QStringLiteral("schema.ini."));
        ASSERT_EQ(keptSchema.size(), 1);
        EXPECT_EQ(data.Read(keptSchema[0].toStdString()), c.schema);
        // The save describes all three lists, so the section for LinkList.csv is added to the two
        // that the test wrote.
        EXPECT_EQ(data.Read("schema.ini"),
                  schema + "\r\n[LinkList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n");
        const CliResult listed = Run({QStringLiteral("searches")});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_NE(listed.out.find("Delta"), std::string::npos);
        // Alpha's three records must have survived both forced saves.
        EXPECT_NE(listed.out.find("1 of 3"), std::string::npos) << listed.out;
    }
}

// Text output shows a page's control characters escaped: a title must not steer the terminal.
TEST_F(DataFolderSafetyTest, TextOutputEscapesControlCharacters)
{
    WriteStore(SearchHeader + "0;\"Red \x1b[31m\";\"http://a/\";3;0;0\r\n",
               URLHeader + "0;0;-1;\"http://a/\";\"\";\"\x1b]0;owned\x07Title\x1b[2J\";\"\";\"\";0;0;0;3;0\r\n");
    // "#0" picks the search by its number, which avoids passing a name with control characters as
    // an argument.
    const CliResult results = Run({QStringLiteral("results"), QStringLiteral("#0")});
    EXPECT_EQ(results.exitCode, 0) << results.err;
    // ESC and BEL come out as the visible text \x1b and \x07. The semicolon inside the title also
    // shows that a quoted value is not split at the separator.
    EXPECT_EQ(results.out, "0\t-1\t3\t0\t0\t0\t0\thttp://a/\t\t\\x1b]0;owned\\x07Title\\x1b[2J\t\t\tDone\n");
    const CliResult searches = Run({QStringLiteral("searches")});
    EXPECT_EQ(searches.out, "Red \\x1b[31m\thttp://a/\t3\t0\t0\t1 of 1\t0\n");
    // JSON keeps the characters, escaped its own way.
    const QJsonArray rows =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(
                Run({QStringLiteral("results"), QStringLiteral("#0"), QStringLiteral("--json")}).out))
            .array();
    ASSERT_EQ(rows.size(), 1);
    // The parsed title must equal the stored one, so programs that read the JSON lose nothing by
    // the escaping.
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
    // Sent to a file so that the large output does not gather in this process.
    process.setStandardOutputFile(outPath);
    process.start(QStringLiteral(BRENVALE_CLI_PATH), args);
    if (!process.waitForStarted())
        return -1;
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    long peak = 0;
    // Polls about every 2 ms. The mark only rises, so the last sample before the end misses no
    // more than a final growth.
    while (!process.waitForFinished(2)) {
        QFile file(status);
        // The process may have ended between the wait and the open; the next wait then ends the
        // loop.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // From a line such as "VmHWM:   12345 kB" the 6 characters of the key are cut off and the
        // first word is taken: 12345 * 1024 = 12641280 bytes.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = std::max(peak, line.mid(6).trimmed().split(' ').value(0).toLong() * 1024L);
        }
    }
    // The result is 0 when the process ended before a sample was taken, so callers have to reject
    // 0 as well as -1.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? peak : -1;
}

// results prints a search of any size record by record: its memory stays under twice the files' size.
TEST_F(DataFolderSafetyTest, ResultsOfAHugeSearchStreamInBoundedMemory)
{
    constexpr int Records = 300000;
    std::string urls = URLHeader;
    // Room for 140 bytes a record, 42 MB in all, so the text is built without being copied again
    // and again.
    urls.reserve(size_t(Records) * 140);
    for (int i = 0; i < Records; ++i) {
        const std::string n = std::to_string(i);
        // The parent is i / 10 - 1, which makes records 0 to 9 first records with -1, and gives
        // record 25 the parent 1. The checks on rows 5 and 25 use these values.
        urls += n + ";0;" + std::to_string(i / 10 - 1) + ";\"http://host" + std::to_string(i % 97) +
                ".example.com/path/page" + n + ".html\";\"Link " + n + "\";\"Title of page " + n +
                "\";\"\";\"\";2;1234;0;3;0\r\n";
    }
    WriteStore(SearchHeader + "0;\"Huge\";\"http://host0.example.com/\";3;0;0\r\n", urls);
    const long filesSize = long(urls.size() + Searches.size());

    // Both output forms are measured, as each must be printed without first being built up whole.
    for (const bool json : {true, false}) {
        SCOPED_TRACE(json ? "JSON" : "text");
        QStringList args = DataArgs({QStringLiteral("results"), QStringLiteral("Huge")});
        if (json)
            args << QStringLiteral("--json");
        const long peak = PeakMemoryOfCli(args, QString::fromStdString(config.Path()),
                                          QString::fromStdString(config.File("out.txt")));
        ASSERT_GT(peak, 0);
        // The bound rules out holding the text as a QString: at two bytes a character, these ASCII
        // files would take twice their size by that alone.
        EXPECT_LT(peak, 2 * filesSize) << "peak " << peak / 1024 << " KiB for " << filesSize / 1024 << " KiB of files";
        const std::string printed = config.Read("out.txt");
        if (json) {
            const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(printed)).array();
            // A low peak counts only if the output is complete, so the number of records and
            // samples from the start and the end are checked.
            ASSERT_EQ(rows.size(), Records);
            EXPECT_EQ(rows[25].toObject()[QStringLiteral("parent_id")].toInt(), 1);
            EXPECT_EQ(rows[5].toObject()[QStringLiteral("parent_id")].toInt(), -1);
            EXPECT_EQ(rows[Records - 1].toObject()[QStringLiteral("title")].toString(),
                      QStringLiteral("Title of page %1").arg(Records - 1));
        } else {
            // Text output has one line a record and no heading, so the line ends count the
            // records.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), Records);
        }
    }
}

} // namespace
