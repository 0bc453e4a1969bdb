/*
 * Runs the built command-line program as a child process and checks what its parse and accept
 * commands print, the exit codes, and the memory parsing takes. A temporary folder serves as data
 * directory and holds the pages, the include and exclude lists and the settings, so files must be
 * written before the run that reads them. RunCli starts the program and collects its output for
 * most tests; the memory test starts it directly, to learn the usage of that one process.
 */
#include "TestPaths.h"
#include "TestSupport.h"

#include "platform/Settings.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace
{

// exitCode stays -1 for a run that did not start or finish in time, so such a run cannot pass for
// a success.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs brenvale-cli with --data-dir folder and the given arguments.
CliRun RunCli(const TempFolder& folder, QStringList args)
{
    // Both lines insert at the front, so the folder goes in first and the option before it: the
    // result is --data-dir, the folder, then the caller's arguments.
    args.prepend(QString::fromStdString(folder.Path()));
    args.prepend(QStringLiteral("--data-dir"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings are looked up below the temporary folder, which keeps the tests away from the
    // user's own settings and lets a test place some there. BRENVALE_HOME is taken out so that a
    // value from the calling shell cannot influence the run.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.File("config")));
    environment.remove(QStringLiteral("BRENVALE_HOME"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRENVALE_CLI_PATH), args);
    // False both when the program could not be started and when it is still running after 30
    // seconds.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString Path(const TempFolder& folder, const char* name)
{
    return QString::fromStdString(folder.File(name));
}

// Packs several rules into one page: a byte that is not UTF-8, a doubled space and a reference in
// the title, tags and attributes in upper case, unquoted and single-quoted values, and five links
// of which the filter leaves two.
const std::string Page = "<html><head><TITLE>Caf\xe9  &amp; more</TITLE>\r\n"
                         "<meta name=keywords content='a, b'><meta name=description content=\"A \\ page\">\r\n"
                         "</head><body><A HREF=Page.HTML>Next</A> <a href='pic.jpg'>Pic</a>\r\n"
                         "<a href='/q?x=\"y\"'>Q</a> <a href='http://www.google.com/search?q=z'>G</a>\r\n"
                         "<a href='mailto:someone@host.com'>Mail</a></body></html>";

TEST(CliParseAcceptTest, ParsePrintsJsonWithTheCrawlFilter)
{
    TempFolder folder;
    folder.Write("page.html", Page);
    // The lists use different line endings and case: a line end after "http:" must not become part
    // of the entry, and ".JPG" has to match pic.jpg.
    folder.Write("InclURLList.txt", "http:\r\n");
    folder.Write("ExclURLList.txt", ".JPG");
    const CliRun run = RunCli(folder, {QStringLiteral("parse"), Path(folder, "page.html"), QStringLiteral("--base"),
                                       QStringLiteral("http://host.com/d/x.html"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The order of the members is checked on the raw text, because QJsonObject sorts its keys and
    // would hide it.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("{\"title\": "))) << run.out.toStdString();

    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(object.keys().size(), 4);
    EXPECT_EQ(object[QStringLiteral("title")].toString(),
              QStringLiteral("Caf\u00e9 & more")); // not UTF-8: windows-1252
    EXPECT_EQ(object[QStringLiteral("keywords")].toString(), QStringLiteral("a, b"));
    EXPECT_EQ(object[QStringLiteral("description")].toString(), QStringLiteral("A \\ page"));
    const QJsonArray links = object[QStringLiteral("links")].toArray();
    // pic.jpg falls to the exclude list, the query with quotes to the '"' rule and the search page
    // to its skip rule; the mailto: link passes the e-mail test.
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Next"));
    // The relative link is resolved against the folder of the base, /d/, and comes out in lower
    // case: Page.HTML becomes page.html.
    EXPECT_EQ(links[0].toObject()[QStringLiteral("url")].toString(), QStringLiteral("http://host.com/d/page.html"));
    EXPECT_EQ(links[1].toObject()[QStringLiteral("url")].toString(), QStringLiteral("mailto:someone@host.com"));
}

// A page's texts are data: escape sequences in them must not reach the terminal as they stand.
TEST(CliParseAcceptTest, ParseShowsControlCharactersOfAPageEscaped)
{
    TempFolder folder;
    // ESC ] 0 ; ... BEL sets the title of a terminal window and ESC [ 2 J clears the screen, so
    // printing them raw would act on the user's terminal.
    folder.Write("page.html", "<title>\x1b]0;owned\x07Title</title><a href=a.html>\x1b[2JA</a>");
    const CliRun run = RunCli(folder, {QStringLiteral("parse"), Path(folder, "page.html"), QStringLiteral("--base"),
                                       QStringLiteral("http://host/")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Two things are checked: the raw control bytes are absent, and each is shown as a visible
    // \x1b or \x07 with the text around it kept. Dropping them silently would pass just the first
    // check.
    EXPECT_FALSE(run.out.contains(QChar(0x1b))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QChar(0x07))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Title: \\x1b]0;owned\\x07Title\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("http://host/a.html\t\\x1b[2JA\n"))) << run.out.toStdString();
}

TEST(CliParseAcceptTest, ParsePrintsOneLinkPerLine)
{
    TempFolder folder;
    // The length is given because the constructor without it would stop at the NUL. It is 16 bytes
    // of title, 20 of the first link, 1 NUL and 20 of the second link, 57 in all. The page is read
    // up to the NUL, so the link to b.html must not appear.
    folder.Write("page.html", std::string("<title>T</title><a href=a.html>A</a>\0<a href=b.html>B</a>", 57));
    const CliRun run = RunCli(folder, {QStringLiteral("parse"), Path(folder, "page.html"), QStringLiteral("--base"),
                                       QStringLiteral("http://host.com/")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Title: T\nKeywords: \nDescription: \nLinks: 1\nhttp://host.com/a.html\tA\n"));
}

// The most memory (KiB of resident set) `brenvale-cli parse` of a page of `size` bytes made of
// `unit` repeated takes; -1 when it could not run or failed.
long PeakKibOfParse(const TempFolder& folder, const std::string& unit, std::size_t size)
{
    std::string page;
    page.reserve(size);
    // Stops before a unit that would not fit whole, so the page may be a few bytes shorter than
    // size but never longer.
    while (page.size() + unit.size() <= size)
        page += unit;
    folder.Write("dense.html", page);
    const std::string cli = BRENVALE_CLI_PATH;
    const std::string dataDir = folder.Path();
    const std::string file = folder.File("dense.html");
    // posix_spawn needs a null pointer at the end of the list. The other entries point into the
    // strings above, which must stay alive and unchanged until the child has been started.
    const char* argv[] = {cli.c_str(),  "--data-dir", dataDir.c_str(), "parse",
                          file.c_str(), "--base",     "http://h/",     nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the child's standard output. Sending it to /dev/null means that nobody has
    // to read a pipe, which could otherwise fill up and block the child while this process waits.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Gives an error number as its result and does not set errno, hence the comparison with 0. The
    // actions are released before that check, so that both outcomes free them.
    const int started = posix_spawn(&child, cli.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of exactly this child. getrusage with RUSAGE_CHILDREN would give the
    // largest of all children so far, and one big run would then hide the smaller ones after it.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Parsing a page costs about the same memory whatever it holds: a page of nothing but tag openers
// or short tags takes little more than a page of plain text of the same size.
TEST(CliParseAcceptTest, ParseMemoryStaysNearThePageSizeForAnyContent)
{
    TempFolder folder;
    // 16 << 20 is 16777216 bytes, so the limit below is 16384 KiB: a dense page may cost less than
    // one additional page size over plain text.
    constexpr std::size_t PageBytes = 16 << 20;
    // The plain page is the baseline. It takes in what the program needs for itself and for
    // holding a page of this size, so the difference shows just what the markup costs.
    const long plain = PeakKibOfParse(folder, "plain text ", PageBytes);
    ASSERT_GT(plain, 0);
    for (const char* unit : {"<", "<meta a>", "<a <a ", "<title>"}) {
        const long dense = PeakKibOfParse(folder, unit, PageBytes);
        // Must come before the comparison: a failed run gives -1, and -1 minus the baseline would
        // pass as being below the limit.
        ASSERT_GT(dense, 0) << unit;
        EXPECT_LT(dense - plain, long(PageBytes / 1024)) << unit << ": " << dense << " KiB against " << plain;
    }
}

// The page's own charset (its <meta>) decides, and the texts print as UTF-8; the links to
// http.client and "#http-client" are the pages they name.
TEST(CliParseAcceptTest, ParseReadsAPythonDocsPageAsWritten)
{
    TempFolder folder;
    const CliRun run =
        RunCli(folder, {QStringLiteral("parse"), QStringLiteral(BRENVALE_TEST_DATA_DIR "/python-whatsnew-3.7.html"),
                        QStringLiteral("--base"), QStringLiteral("http://127.0.0.1/whatsnew/3.7.html")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.startsWith(QStringLiteral("Title: What\u2019s New In Python 3.7 \u2014 Python 3.11.2 documentation\n")))
        << run.out.toStdString();
    // The line break before and the tab after the address pin down the whole link, so a longer
    // address that merely contains this one does not match.
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("\nhttp://127.0.0.1/library/http.client.html#http.client.HTTPConnection\tHTTPConnection\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nhttp://127.0.0.1/whatsnew/3.7.html#http-client\t")))
        << run.out.toStdString();
    // An address like this would mean that a link beginning with "http" had been taken for a file
    // in the page's own folder.
    EXPECT_FALSE(run.out.contains(QStringLiteral("/whatsnew/http"))) << run.out.toStdString();
}

TEST(CliParseAcceptTest, UnreadableListFileIsNamedAndLeftEmpty)
{
    TempFolder folder;
    folder.Write("page.html", "<a href=a.jpg>A</a>");
    // A directory with the name of the list cannot be read as a file by any user, whereas taking
    // away the read permission would not stop root.
    QDir().mkpath(Path(folder, "ExclURLList.txt"));
    const CliRun run = RunCli(folder, {QStringLiteral("parse"), Path(folder, "page.html"), QStringLiteral("--base"),
                                       QStringLiteral("http://host.com/")});
    // The run still succeeds. The list counts as empty, so a.jpg is printed, and the trouble is
    // told on standard error, where it does not mix with the links.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ExclURLList.txt"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Cancel"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("http://host.com/a.jpg\tA"))) << run.out.toStdString();
}

TEST(CliParseAcceptTest, ParseErrors)
{
    TempFolder folder;
    folder.Write("page.html", "<a href=a.html>A</a>");
    // Exit code 2 stands for a command line that is wrong, 1 for a correct one whose file cannot
    // be read. A directory in place of the file belongs to the second kind.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{QStringLiteral("parse"), Path(folder, "page.html")}, 2, "--base"},
        {{QStringLiteral("parse"), QStringLiteral("--base"), QStringLiteral("http://h.com/")}, 2, "FILE"},
        {{QStringLiteral("parse"), Path(folder, "missing.html"), QStringLiteral("--base"), QStringLiteral("x")},
         1,
         "missing.html"},
        {{QStringLiteral("parse"), QString::fromStdString(folder.Path()), QStringLiteral("--base"),
          QStringLiteral("x")},
         1,
         "cannot read"},
        {{QStringLiteral("accept")}, 2, "URL"},
        {{QStringLiteral("accept"), QStringLiteral("--bogus"), QStringLiteral("x")}, 2, "bogus"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(folder, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        // The message has to be a single line that names the culprit, and nothing may go to
        // standard output, where a script would take it for a result.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CliParseAcceptTest, AcceptGivesTheDecidingRule)
{
    TempFolder folder;
    folder.Write("InclURLList.txt", "http:\r\nmailto:");
    folder.Write("ExclURLList.txt", "cache\r\n.gif");
    const CliRun run = RunCli(folder, {QStringLiteral("accept"), QStringLiteral("http://host.com/a.html"),
                                       QStringLiteral("http://host.com/cache/x"), QStringLiteral("ftp://host.com/"),
                                       QStringLiteral("http://search.yahoo.com/s?p=1&b=11"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray verdicts = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(verdicts.size(), 4) << run.out.toStdString();
    const struct {
        const char* url;
        bool accepted;
        const char* reason;
    } expected[] = {
        {"http://host.com/a.html", true, "accepted: include entry \"http:\""},
        {"http://host.com/cache/x", false, "rejected: exclude entry \"cache\""},
        {"ftp://host.com/", false, "rejected: contains no include entry"},
        {"http://search.yahoo.com/s?p=1&b=11", true, "accepted: include entry \"http:\""},
    };
    // Verdicts come in the order of the arguments, so the two lists can be walked together.
    for (int i = 0; i < 4; ++i) {
        const QJsonObject verdict = verdicts[i].toObject();
        EXPECT_EQ(verdict[QStringLiteral("url")].toString(), QLatin1String(expected[i].url));
        EXPECT_EQ(verdict[QStringLiteral("accepted")].toBool(), expected[i].accepted) << expected[i].url;
        EXPECT_EQ(verdict[QStringLiteral("reason")].toString(), QLatin1String(expected[i].reason));
    }

    // Without --json, a link and its verdict share one line with a tab between them.
    const CliRun plain = RunCli(folder, {QStringLiteral("accept"), QStringLiteral("http://host.com/a.gif")});
    EXPECT_EQ(plain.out, QStringLiteral("http://host.com/a.gif\trejected: exclude entry \".gif\"\n"));
}

// An https link, decided as the crawl decides: by the setting "Fetch https pages" or --https.
TEST(CliParseAcceptTest, AcceptExplainsHttpsLinksAsTheCrawlFollowsThem)
{
    const QString link = QStringLiteral("https://host.com/a.html");
    const std::string byScheme =
        "accepted: include entry \"http:\" admits https links while \"Fetch https pages\" is on";
    // Two questions meet here: whether an include entry admits the link, and whether https pages
    // are fetched at all. With "http:" the setting decides about both. With "https:" the link is
    // accepted either way, but while the setting is off the reason adds that it is not followed.
    // The option --https has the same effect as the setting, for one run.
    const struct {
        const char* include;
        bool setting;
        QStringList options;
        std::string reason;
    } cases[] = {
        {"http:", false, {}, "rejected: contains no include entry"},
        {"http:", false, {QStringLiteral("--https")}, byScheme},
        {"http:", true, {}, byScheme},
        {"https:",
         false,
         {},
         "accepted: include entry \"https:\"; not followed while \"Fetch https pages\" is off (crawl --https)"},
        {"https:", true, {}, "accepted: include entry \"https:\""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.Write("InclURLList.txt", c.include);
        // This has to be the very file the child will open: RunCli points XDG_CONFIG_HOME at the
        // folder's "config", and the settings lie below it in a directory named after Maker.
        SettingsStore settings(Path(folder, "config") + QLatin1Char('/') + QLatin1String(SettingsStore::Maker) +
                               QStringLiteral("/Brenvale.conf"));
        settings.Set(Settings::AllowHTTPS, c.setting ? 1 : 0);
        // The child is another process and sees just what is on disk, so the value must be written
        // out before the run.
        settings.Sync();
        const CliRun run = RunCli(folder, QStringList{QStringLiteral("accept"), link} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), link.toStdString() + "\t" + c.reason + "\n")
            << c.include << (c.setting ? ", setting on" : "");
    }
}

TEST(CliParseAcceptTest, HelpNamesTheCommandAndItsArguments)
{
    TempFolder folder;
    const struct {
        const char* command;
        const char* usage;
    } cases[] = {
        {"parse", "Usage: brenvale-cli [--data-dir DIR] parse [options] FILE\n"},
        {"accept", "Usage: brenvale-cli [--data-dir DIR] accept [options] URL...\n"},
    };
    for (const auto& c : cases) {
        // Help is asked for without FILE or URL, which would otherwise end with exit code 2; here
        // it must succeed and print to standard output. Just the start is compared, so the texts
        // after the usage line can change freely.
        const CliRun run = RunCli(folder, {QLatin1String(c.command), QStringLiteral("--help")});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(QLatin1String(c.usage))) << run.out.toStdString();
    }
}

} // namespace
