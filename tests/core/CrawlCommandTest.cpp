/*
 * Runs the real crawl command as a child process against local test servers and checks what it
 * leaves behind: exit status, stderr, the requests the servers saw and the stored records. The
 * usual path is to add pages to the site, save a search with AddSearch, run it with Crawl and read
 * the records back with Stored. Tests that act on a running crawl use StartCli, ReadErrorUntil and
 * Finish instead. The fixture's document, user settings and process are shared by the runs of a
 * test, so searches and settings must be on disk before a run starts.
 */
#include "CliRunner.h"
#include "LocalHttpServer.h"
#include "RawTcpServer.h"
#include "SecureTestSite.h"
#include "StoreFixtures.h"
#include "TestPaths.h"
#include "TestSite.h"

#include "platform/Settings.h"
#include "records/OutsideLinks.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// brenvale-cli crawl against a test site, on a program folder whose searches a document writes
// and reads back.
class CrawlCommandTest : public ::testing::Test
{
protected:
    // The -1 stays when the program could not be waited for or crashed, so it cannot be mistaken
    // for one of the exit codes the tests expect.
    struct Run {
        int exitCode = -1;
        std::string err;
    };

    void SetUp() override { ASSERT_TRUE(files.Open()); }

    // The path is taken on the test site; searches on other servers are added to the document
    // directly. The save is needed because the program is a separate process that reads the
    // searches from the data folder. A maxPages of 0 is what tests without a page limit pass.
    void AddSearch(const std::string& name, const std::string& path, int32_t depth = 2, int32_t maxPages = 0)
    {
        files.document->AddSearch({name, site.Url(path), depth, maxPages, 0});
        ASSERT_TRUE(files.document->DoFileSave());
    }
    // Prepending works backwards, so the command line becomes --data-dir FOLDER crawl followed by
    // args. Settings changed by the test are synced first, as the child reads them from their
    // file. An ASSERT that fails in here returns from this helper, not from the test that called
    // it.
    void StartCli(QStringList args)
    {
        args.prepend(QStringLiteral("crawl"));
        args.prepend(QString::fromStdString(files.folder.Path()));
        args.prepend(QStringLiteral("--data-dir"));
        userSettings.Sync();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(files.config.Path()));
        environment.remove(QStringLiteral("BRENVALE_HOME"));
        // These changes are applied last, so a test can override the variables set above as well
        // as the inherited ones. A nullopt removes a variable, which is not the same as setting it
        // to an empty text.
        for (const auto& [name, value] : environmentChanges) {
            if (value)
                environment.insert(name, *value);
            else
                environment.remove(name);
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(BRENVALE_CLI_PATH), args);
        ASSERT_TRUE(process.waitForStarted());
    }
    // Waits up to 60 seconds for the program that StartCli started. A timeout or a crash gives the
    // default Run with its exit code of -1.
    Run Finish()
    {
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        // Output that ReadErrorUntil has already taken from the process cannot be read from it
        // again, so it is put in front of the rest. The buffer is then emptied, or the next run of
        // the same test would begin with this run's text.
        run.err = (errorRead + process.readAllStandardError()).toStdString();
        errorRead.clear();
        return run;
    }
    // Reads the running program's stderr until it holds text, the program ends or a generous time
    // passes; what it said so far, which Finish then gives with the rest.
    std::string ReadErrorUntil(const QByteArray& text)
    {
        // The deadline keeps a program that never says the text from blocking the test. The caller
        // has to look for the text in the result itself, because running out of time and a program
        // that ended return in the same way.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!errorRead.contains(text) && process.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < deadline) {
            // The wait is cut into slices of 100 ms so that the loop condition, with its deadline
            // and process state, is checked again even when the program is silent.
            process.waitForReadyRead(100);
            errorRead += process.readAllStandardError();
        }
        return errorRead.toStdString();
    }
    Run Crawl(const QStringList& args)
    {
        StartCli(args);
        return Finish();
    }
    // The records of the named search as stored.
    std::vector<const CURLItem*> Stored(const std::string& name)
    {
        // Reopening reads what the program wrote to disk; the document that the fixture held
        // before does not know the records of a run. The pointers returned do not own the records,
        // which stay with the reopened document, so use them before calling Stored again.
        CBrenvaleDoc& document = files.Reopen();
        for (const auto& search : document.GetSearchList()) {
            if (search->Name == name) {
                std::vector<const CURLItem*> items;
                for (const auto& item : search->URLItems)
                    items.push_back(item.get());
                return items;
            }
        }
        // An unknown name gives an empty list rather than a failure, so tests check the size
        // before they index into it.
        return {};
    }
    // Cuts off as many characters as the site's address has, without comparing them: the address
    // of /a.html on the site becomes "/a.html". It is meant for records on the site's first host
    // name, since for another host the cut could fall in the wrong place.
    std::string Path(const CURLItem* item) const { return item->URL.substr(site.Url("").size()); }

    // "/" links to count pages; each page is 700 bytes and links nowhere.
    void AddPages(int count, const std::string& host = "{host}")
    {
        // The pages are added by path alone, whatever host the links name. With "{other}" the same
        // server is therefore linked under its second host name, which lets a test make the pages
        // count as outside links or as pages of another host.
        std::string body = "<title>Home</title>";
        for (int i = 1; i <= count; ++i) {
            const std::string path = "/p" + std::to_string(i) + ".html";
            body += "<a href=\"http://" + host + path + "\">" + path + "</a>";
            site.Add(path, "<title>" + path + "</title>" + std::string(700, '.'));
        }
        site.Add("/", body);
    }

    // Must stay declared before userSettings, whose initializer takes the configuration folder's
    // path from it; members are constructed in the order of their declaration.
    DocumentFixture files;
    // The settings the program reads as the user's own.
    SettingsStore userSettings{QString::fromStdString(files.config.Path()) + QLatin1String(SettingsStore::Maker) +
                               QStringLiteral("/Brenvale.conf")};
    TestSite site;
    // One process object serves all runs of a test, so a run has to be finished before the next
    // one is started. Settings made on it, such as a child process modifier, stay for later runs.
    QProcess process;
    // Variables the runs get, or lose (nullopt), beside this process's environment.
    std::vector<std::pair<QString, std::optional<QString>>> environmentChanges;
    QByteArray errorRead; // stderr of the running program read by ReadErrorUntil
};

// The progress line's period without a terminal, for a test that waits on it.
const std::pair<QString, std::optional<QString>> ProgressEverySecond{QStringLiteral("BRENVALE_PROGRESS_INTERVAL"),
                                                                     QStringLiteral("1")};

TEST_F(CrawlCommandTest, CrawlsAStoredSearchAndSavesItsRecords)
{
    // With depth 2 the start page is level 0, a.html, b.html and c.html are level 1, and d.html
    // and missing.html are level 2. too-deep.html would be level 3 and gets no record. "/A.HTML"
    // and the links back to "/" lead to addresses already known, and "#x" is not kept, which
    // leaves six records.
    site.Add("/", "<title>Home</title><a href=\"a.html\">A</a><a href=\"sub/b.html#x\">B</a>"
                  "<a href=\"http://{other}/c.html\">C</a>");
    site.Add("/a.html", "<title>A</title><a href=\"/\">Home</a><a href=\"/A.HTML\">Again</a><a href=\"d.html\">D</a>");
    site.Add("/sub/b.html", "<title>B</title><a href=\"../missing.html\">M</a>");
    site.Add("/d.html", "<title>D</title><a href=\"too-deep.html\">Too deep</a>");
    site.Add("/c.html", "<title>C</title>");
    AddSearch("Small site", "/");

    const Run run = Crawl({QStringLiteral("Small site")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // All six addresses count as visited, the missing one included. The small pages add up to less
    // than 1024 bytes, which reads as 0 whole Kbytes.
    EXPECT_NE(run.err.find("\"Small site\": Pages visited: 6 of 6, Downloaded Kbytes: 0"), std::string::npos)
        << run.err;

    const auto items = Stored("Small site");
    ASSERT_EQ(items.size(), 6u);
    // Keyed by address, because several pages may be fetched at once and the order of the records
    // is not what this test is about. The parent is the page where a link was first found.
    std::map<std::string, std::tuple<int32_t, std::string, URLCode, std::string>> got; // level, parent, code, title
    for (const CURLItem* item : items) {
        EXPECT_EQ(item->State, URLState::Done);
        got[item->URL] = {item->DepthLevel, item->Parent ? item->Parent->URL : "", item->Code, item->Title};
    }
    const std::string home = site.Url("/");
    const std::string other = "http://" + site.Other();
    const decltype(got) expected{
        {home, {0, "", URLCode::Ok, "Home"}},
        {site.Url("/a.html"), {1, home, URLCode::Ok, "A"}},
        {site.Url("/sub/b.html"), {1, home, URLCode::Ok, "B"}},
        {other + "/c.html", {1, home, URLCode::Ok, "C"}},
        {site.Url("/d.html"), {2, site.Url("/a.html"), URLCode::Ok, "D"}},
        {site.Url("/missing.html"), {2, site.Url("/sub/b.html"), URLCode::Ok, ""}},
    };
    // The missing page has URLCode::Ok although it does not exist: the code says that the server
    // answered, while the status tells what it answered.
    EXPECT_EQ(got, expected);
    // The HTTP status is saved with each record.
    for (const CURLItem* item : items)
        EXPECT_EQ(item->Status, item->URL == site.Url("/missing.html") ? 404 : 200) << item->URL;

    // Run again: a finished search queues nothing.
    const int requests = site.RequestCount();
    const Run again = Crawl({QStringLiteral("Small site")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.err.find("nothing to fetch"), std::string::npos) << again.err;
    // The unchanged count proves that the second run did not ask the server again, not even for
    // the page that gave 404.
    EXPECT_EQ(site.RequestCount(), requests);
}

// Each record keeps where its redirects led and the first redirect's status: saved, read back, and
// shown by results --json; a loop says so in its meaning.
TEST_F(CrawlCommandTest, RedirectsAreKeptWithTheirRecordsAndShownByResults)
{
    // The path alone has 306 characters, so the full address is longer than the 255 that a record
    // keeps and the cut can be seen in FinalURL.
    const std::string longPath = "/" + std::string(300, 'g') + ".html";
    site.Add("/", "<title>Home</title><a href=\"old.html\">Old</a><a href=\"loop.html\">Loop</a>"
                  "<a href=\"plain.html\">Plain</a><a href=\"far.html\">Far</a>");
    // Two different statuses in one chain tell the first redirect from the last: the record must
    // keep 301 from here, not the 302 of /mid.html, together with the address at the end of the
    // chain.
    site.AddRedirect("/old.html", "/mid.html", 301);
    site.AddRedirect("/mid.html", "/glossary.html", 302);
    site.Add("/glossary.html", "<title>Glossary</title>");
    // The crawl asks /loop.html, is sent to /loop-back.html and from there back to an address it
    // has already seen. The record then keeps 302 as the first redirect, /loop-back.html as the
    // last address reached and 301 as the last status.
    site.AddRedirect("/loop.html", "/loop-back.html", 302);
    site.AddRedirect("/loop-back.html", "/loop.html", 301);
    site.Add("/plain.html", "<title>Plain</title>");
    site.AddRedirect("/far.html", longPath, 308);
    site.Add(longPath, "<title>Far</title>");
    AddSearch("Redirects", "/", 1);
    const Run run = Crawl({QStringLiteral("Redirects")});
    // The loop does not make the run fail, because the start page was fetched and --fail-on-broken
    // was not given.
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // Redirect, FinalURL, Code, Status by path.
    std::map<std::string, std::tuple<int32_t, std::string, URLCode, int32_t>> got;
    for (const CURLItem* item : Stored("Redirects"))
        got[Path(item)] = {item->Redirect, item->FinalURL, item->Code, item->Status};
    const decltype(got) expected{
        {"/", {0, "", URLCode::Ok, 200}},
        {"/old.html", {301, site.Url("/glossary.html"), URLCode::Ok, 200}},
        {"/loop.html", {302, site.Url("/loop-back.html"), URLCode::RedirectLoop, 301}},
        {"/plain.html", {0, "", URLCode::Ok, 200}},
        // Cut like every address a record keeps.
        {"/far.html", {308, site.Url(longPath).substr(0, 255), URLCode::Ok, 200}},
    };
    EXPECT_EQ(got, expected);

    const CliResult results = RunCli({QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path()),
                                      QStringLiteral("results"), QStringLiteral("Redirects"), QStringLiteral("--json")},
                                     QString::fromStdString(files.config.Path()));
    EXPECT_EQ(results.exitCode, 0) << results.err;
    std::map<std::string, std::tuple<int, std::string, std::string>> shown; // redirect, final_url, meaning
    for (const QJsonValue& row : QJsonDocument::fromJson(QByteArray::fromStdString(results.out)).array()) {
        const QJsonObject record = row.toObject();
        // The types are checked first because toInt and toString turn a missing field into 0 or an
        // empty text, which are just the values expected for a page without a redirect.
        ASSERT_TRUE(record[QStringLiteral("redirect")].isDouble());
        ASSERT_TRUE(record[QStringLiteral("final_url")].isString());
        shown[record[QStringLiteral("url")].toString().toStdString().substr(site.Url("").size())] = {
            record[QStringLiteral("redirect")].toInt(), record[QStringLiteral("final_url")].toString().toStdString(),
            record[QStringLiteral("meaning")].toString().toStdString()};
    }
    ASSERT_EQ(shown.size(), 5u) << results.out;
    EXPECT_EQ(shown["/old.html"], std::make_tuple(301, site.Url("/glossary.html"), std::string("OK")));
    EXPECT_EQ(shown["/plain.html"], std::make_tuple(0, std::string(), std::string("OK")));
    EXPECT_EQ(std::get<0>(shown["/loop.html"]), 302);
    EXPECT_TRUE(std::get<2>(shown["/loop.html"]).starts_with("Redirect loop")) << std::get<2>(shown["/loop.html"]);
}

// Each fetched record keeps its answer's media type, its response time and when it was fetched:
// saved, read back and shown by results --json.
TEST_F(CrawlCommandTest, MediaTypeResponseTimeAndFetchTimeAreKeptAndShownByResults)
{
    site.Add("/", "<title>Home</title><a href=\"a.png\">A</a><a href=\"slow.html\">Slow</a>");
    // The capitals and the parameter are there on purpose: the record is expected to hold
    // "image/png", in lower case and without "; name=a".
    site.Add("/a.png", TestSite::Page{"PNG", "image/PNG; name=a"});
    TestSite::Page slow{"<title>Slow</title>", "text/html; charset=utf-8"};
    // The page takes 600 ms but the checks ask for 500, which leaves room for the two sides
    // measuring slightly different spans. The quick pages must stay below the same 500.
    slow.slow = std::chrono::milliseconds(600);
    site.Add("/slow.html", slow);
    AddSearch("Types", "/", 1);
    // The second added on either side allows for a stored time without fractions, which can read
    // as earlier than the moment the run began.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Run run = Crawl({QStringLiteral("Types")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

    // Shared by the check of the stored records and the check of the JSON. The text must end in Z,
    // so that it is read as UTC like the two bounds, and must lie within the run.
    const auto fetchedInRun = [&](const std::string& fetched) {
        const QDateTime at = QDateTime::fromString(QString::fromStdString(fetched), Qt::ISODate);
        return fetched.ends_with('Z') && at.isValid() && at >= before && at <= after;
    };
    // The media type and whether the fetch took at least the slow page's time, by path.
    std::map<std::string, std::pair<std::string, bool>> got;
    for (const CURLItem* item : Stored("Types")) {
        got[Path(item)] = {item->ContentType, item->ResponseMs >= 500};
        EXPECT_TRUE(fetchedInRun(item->Fetched)) << item->URL << " " << item->Fetched;
    }
    const decltype(got) expected{
        {"/", {"text/html", false}},
        {"/a.png", {"image/png", false}},
        {"/slow.html", {"text/html", true}},
    };
    EXPECT_EQ(got, expected);

    const CliResult results = RunCli({QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path()),
                                      QStringLiteral("results"), QStringLiteral("Types"), QStringLiteral("--json")},
                                     QString::fromStdString(files.config.Path()));
    EXPECT_EQ(results.exitCode, 0) << results.err;
    std::map<std::string, std::pair<std::string, bool>> shown;
    for (const QJsonValue& row : QJsonDocument::fromJson(QByteArray::fromStdString(results.out)).array()) {
        const QJsonObject record = row.toObject();
        ASSERT_TRUE(record[QStringLiteral("response_ms")].isDouble()) << results.out;
        ASSERT_TRUE(record[QStringLiteral("fetched")].isString()) << results.out;
        const std::string path = record[QStringLiteral("url")].toString().toStdString().substr(site.Url("").size());
        shown[path] = {record[QStringLiteral("content_type")].toString().toStdString(),
                       record[QStringLiteral("response_ms")].toInt() >= 500};
        EXPECT_TRUE(fetchedInRun(record[QStringLiteral("fetched")].toString().toStdString())) << path;
    }
    // Comparing with the same table as the stored records shows that the JSON output neither drops
    // nor alters these fields.
    EXPECT_EQ(shown, expected);
}

TEST_F(CrawlCommandTest, HttpsPagesAreFetchedWithTheOptionOnly)
{
    const SecureTestSite secure;
    // Added directly rather than through AddSearch, which would put the address of the plain http
    // site in front of the path.
    files.document->AddSearch({"Secure", secure.Url("/"), 2, 0, 0});
    ASSERT_TRUE(files.document->DoFileSave());

    const Run off = Crawl({QStringLiteral("Secure")});
    // The start page is the whole crawl here, so its refusal becomes exit status 1 and not just a
    // line in the summary.
    EXPECT_EQ(off.exitCode, 1) << "the start URL was refused";
    EXPECT_NE(off.err.find("The start URL could not be fetched:\n" + secure.Url("/") +
                           "\n12005: the address is not an http address the program fetches\nhttps pages are off"),
              std::string::npos)
        << off.err;
    auto items = Stored("Secure");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Code, URLCode::UnsupportedScheme);
    // No request arrived, so the address was turned down for its scheme before the server was
    // asked for a page.
    EXPECT_TRUE(secure.server.Requests().empty());

    // The failed record is fetched again, now over https, and its link followed.
    const Run on = Crawl({QStringLiteral("Secure"), QStringLiteral("--https")});
    EXPECT_EQ(on.exitCode, 0) << on.err;
    items = Stored("Secure");
    // The record that failed in the first run is used again: it now has the page's title, and two
    // more records follow it, one of them a page the server does not have.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->Code, URLCode::Ok);
    EXPECT_EQ(items[0]->Status, 200);
    EXPECT_EQ(items[0]->Title, "Secure");
    EXPECT_EQ(items[1]->URL, secure.Url("/p1.html"));
    EXPECT_EQ(items[1]->Status, 200);
    EXPECT_EQ(items[2]->Status, 404);
    // The setting itself is left as it was.
    EXPECT_EQ(userSettings.Get(Settings::AllowHTTPS), 0);
}

// A site with its own certificate authority: verified with the file the run, the setting or
// SSL_CERT_FILE names, and without one the failed verification is said on stderr.
TEST_F(CrawlCommandTest, HttpsServersAreVerifiedWithTheTrustedCertificates)
{
    const SecureTestSite secure;
    const QString caFile = QString::fromStdString(secure.certificate.CertificatePath());
    // The secure site is reached through a link from a plain http page. A failed verification then
    // concerns a linked page, so the run still exits with 0 and the message has to come from the
    // summary.
    site.Add("/", "<a href=\"" + secure.Url("/") + "\">Secure</a>");
    const struct {
        const char* name;
        QStringList args;
        bool setting;
        bool sslCertFile;
        URLCode code;
    } cases[] = {
        {"None", {}, false, false, URLCode::InvalidCA},
        {"Option", {QStringLiteral("--ca-file"), caFile}, false, false, URLCode::Ok},
        {"Setting", {}, true, false, URLCode::Ok},
        {"Environment", {}, false, true, URLCode::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Depth 3 makes up for the extra start page: the secure page is at level 1 and still has
        // two levels below it, as it has with depth 2 when it is the start page itself.
        AddSearch(c.name, "/", 3);
        // Only the program's own ways name the certificate here.
        environmentChanges = {{QStringLiteral("BRENVALE_TEST_CA_FILE"), std::nullopt},
                              {QStringLiteral("SSL_CERT_FILE"), c.sslCertFile ? std::optional(caFile) : std::nullopt}};
        // Written in each round, also when empty, because the value from the row before would
        // otherwise still be in the settings file and make a later row pass for the wrong reason.
        userSettings.Set(Settings::TrustedCertificates, c.setting ? caFile.toStdString() : std::string());
        const Run run = Crawl(QStringList{QString::fromLatin1(c.name), QStringLiteral("--https")} + c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto items = Stored(c.name);
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[1]->URL, secure.Url("/"));
        EXPECT_EQ(items[1]->Code, c.code);
        // A verified server gives four records: the plain start page, the secure page and the two
        // found below it. Without verification the crawl knows the secure address but cannot read
        // its links, so it stops at two.
        EXPECT_EQ(items.size(), c.code == URLCode::Ok ? 4u : 2u);
        const bool told = run.err.find("1 page: 12045: the server's certificate could not be verified; if the site "
                                       "has its own certificate authority, name its certificate with --ca-file FILE "
                                       "or the setting \"Trusted certificates file\"") != std::string::npos;
        // Checked in both directions: the hint must appear for the row without a certificate and
        // must be absent as soon as one of the three ways names it.
        EXPECT_EQ(told, c.code == URLCode::InvalidCA) << run.err;
    }
}

// For scripts: a start URL that failed is a failed run; with --fail-on-broken, so is any record
// that ended broken or without an answer. The summary counts both.
TEST_F(CrawlCommandTest, ExitStatusTellsAFailedStartAndWithTheOptionBrokenLinks)
{
    int refusedPort = 0;
    {
        // The server exists just long enough to be given a free port. Once the block ends nothing
        // listens there, so a connection is refused at once instead of running into a timeout.
        RawTcpServer closed; // its port is free again once it is gone
        const std::string url = closed.Url();
        // The port is what follows the last colon, since the one after "http" comes earlier. stoi
        // stops at the first character that is not a digit, so "40123/" would give 40123.
        refusedPort = std::stoi(url.substr(url.rfind(':') + 1));
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort) + "/";
    site.Add("/good/", "<title>Good</title><a href=\"a.html\">A</a>");
    site.Add("/good/a.html", "<title>A</title>");
    site.Add("/broken/", "<title>Broken</title><a href=\"a.html\">A</a><a href=\"gone.html\">Gone</a>");
    site.Add("/broken/a.html", "<title>A</title>");
    site.Add("/unanswered/", "<title>Unanswered</title><a href=\"" + refused + "x.html\">X</a>");
    site.Add("/missing/", TestSite::Page{"<title>Not here</title>", "text/html", 404});

    // The table sets three exit statuses apart: 0 for a run that did its work, 4 for broken or
    // unanswered links with the option, and 1 for a start URL that failed, with or without a
    // server behind it. An address without an answer is not counted as a page, which is why
    // /unanswered/ reports 1 page.
    struct Case {
        std::string path; // on the site, or a whole address
        bool failOnBroken;
        int exitCode;
        std::string said;
    } cases[] = {
        {"/good/", false, 0, "Done: 2 pages, 0 broken links, 0 without an answer"},
        {"/good/", true, 0, "Done: 2 pages, 0 broken links, 0 without an answer"},
        {"/broken/", false, 0, "Done: 2 pages, 1 broken link, 0 without an answer"},
        {"/broken/", true, 4, "Done: 2 pages, 1 broken link, 0 without an answer"},
        {"/unanswered/", false, 0, "Done: 1 page, 0 broken links, 1 without an answer"},
        {"/unanswered/", true, 4, "Done: 1 page, 0 broken links, 1 without an answer"},
        {"/missing/", false, 1, "The start URL could not be fetched:\n" + site.Url("/missing/") + "\n404 Not Found"},
        {refused, false, 1,
         "The start URL could not be fetched:\n" + refused + "\n12029: the connection to the server could not be made"},
    };
    // Saved before the first run: each run saves what it found, which the fixture's copy lacks.
    int n = 0;
    for (const Case& c : cases)
        files.document->AddSearch(
            {"Run " + std::to_string(n++), c.path.starts_with("/") ? site.Url(c.path) : c.path, 2, 0, 0});
    ASSERT_TRUE(files.document->DoFileSave());
    // Counting starts again so that each row runs the search that was added for it. The checks
    // after the loop rely on this numbering too: "Run 2" is the first /broken/ row, so adding rows
    // above it changes what they look at.
    n = 0;
    for (const Case& c : cases) {
        QStringList args{QStringLiteral("Run %1").arg(n++)};
        if (c.failOnBroken)
            args << QStringLiteral("--fail-on-broken");
        const Run run = Crawl(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.path << " " << c.failOnBroken << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.path << "\n" << run.err;
    }

    // The broken link reads as its status, in the text output's last column and in the JSON.
    const CliResult text = RunCli({QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path()),
                                   QStringLiteral("results"), QStringLiteral("Run 2")},
                                  QString::fromStdString(files.config.Path()));
    EXPECT_NE(text.out.find("\tGone\t\t\t\t404 Not Found\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\tBroken\t\t\t200 OK\n"), std::string::npos) << text.out;
    const CliResult json = RunCli({QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path()),
                                   QStringLiteral("results"), QStringLiteral("Run 2"), QStringLiteral("--json")},
                                  QString::fromStdString(files.config.Path()));
    EXPECT_NE(json.out.find("\"error\": \"404 Not Found\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"meaning\": \"404 Not Found\""), std::string::npos) << json.out;
}

TEST_F(CrawlCommandTest, UsageAndUnknownSearches)
{
    AddSearch("S", "/");
    // Exit status 2 stands for a command line that cannot be used and 1 for a well-formed one
    // whose search does not exist. The stored search is called "S", so the row with "s" shows that
    // names are matched with their case.
    struct Case {
        QStringList args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{}, 2, "needs the name of a search"},
        {{QStringLiteral("S"), QStringLiteral("T")}, 2, "one search"},
        {{QStringLiteral("S"), QStringLiteral("--threads"), QStringLiteral("0")}, 2, "--threads"},
        {{QStringLiteral("S"), QStringLiteral("--threads"), QStringLiteral("x")}, 2, "--threads"},
        {{QStringLiteral("S"), QStringLiteral("--pages-per-host"), QStringLiteral("0")}, 2, "--pages-per-host"},
        {{QStringLiteral("S"), QStringLiteral("--on-limit"), QStringLiteral("maybe")}, 2, "stop or continue"},
        {{QStringLiteral("S"), QStringLiteral("--outside"), QStringLiteral("crawl")},
         2,
         "--outside takes follow, check or skip, not 'crawl'"},
        {{QStringLiteral("S"), QStringLiteral("--ca-file"), QStringLiteral("/no/such.pem")},
         2,
         "--ca-file: cannot read '/no/such.pem'"},
        {{QStringLiteral("s")}, 1, "no search 's'"},
        {{QStringLiteral("#1")}, 1, "no search '#1'"},
    };
    for (const Case& c : cases) {
        const Run run = Crawl(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Neither kind of mistake may start a crawl, and the site has seen no request after all the
    // rows.
    EXPECT_EQ(site.RequestCount(), 0);
}

TEST_F(CrawlCommandTest, PagesPerHostComesFromTheSettingsUnlessGiven)
{
    // The start page is on the first host name and the six others are on the second, so the limit
    // applies to the six alone. The records are then 1 + 4 with the setting and 1 + 2 with the
    // option.
    AddPages(6, "{other}"); // six pages on the second host name
    userSettings.Set(Settings::NumPages, 4);
    AddSearch("Settings", "/");
    // Three workers fetch at the same time, so the limit has to hold across them and not just for
    // a single one.
    EXPECT_EQ(Crawl({QStringLiteral("Settings"), QStringLiteral("--threads"), QStringLiteral("3")}).exitCode, 0);
    EXPECT_EQ(Stored("Settings").size(), 1u + 4u);

    AddSearch("Option", "/");
    EXPECT_EQ(Crawl({QStringLiteral("Option"), QStringLiteral("--pages-per-host"), QStringLiteral("2")}).exitCode, 0);
    EXPECT_EQ(Stored("Option").size(), 1u + 2u);
    userSettings.Sync();
    // A run that stored its option would leave 2 here instead of 4.
    EXPECT_EQ(userSettings.Get(Settings::NumPages), 4) << "an option holds for its run only";
}

// The help, the guide and the settings (which the settings page shows) give one per-host default.
TEST_F(CrawlCommandTest, HelpAndGuideGiveThePerHostDefaultOfTheSettings)
{
    // Taken from the constant in the code, so changing the default makes this test fail until the
    // help text and the guide give the new number as well.
    const std::string value = std::to_string(Settings::NumPages.defaultValue);
    QProcess help;
    help.start(QStringLiteral(BRENVALE_CLI_PATH), {QStringLiteral("crawl"), QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    // simplified() turns line breaks and runs of spaces into single spaces, so the sentence is
    // found wherever the help text wraps it.
    const std::string text = help.readAllStandardOutput().simplified().toStdString();
    EXPECT_NE(text.find("not limited by it (default: the setting, " + value + ")"), std::string::npos) << text;

    QFile guide(QStringLiteral(BRENVALE_TEST_DATA_DIR "/../../docs/BrenvaleGuide.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const std::string html = guide.readAll().simplified().toStdString();
    const std::string row = "Maximum number of pages from one domain";
    const size_t at = html.find(row);
    ASSERT_NE(at, std::string::npos);
    // The search for the value ends with the table row, or the same number in another setting's
    // row could satisfy the check.
    const size_t end = html.find("</tr>", at);
    EXPECT_NE(html.substr(at, end - at).find("<td>" + value + "</td>"), std::string::npos) << html.substr(at, end - at);
}

// The outside links' rule comes from the setting unless the option gives one for its run; checked
// records are counted apart from the pages in the summary.
TEST_F(CrawlCommandTest, OutsideLinksComeFromTheSettingsUnlessGiven)
{
    AddPages(3, "{other}"); // three pages on the second host name, each once in "/"
    userSettings.Set(Settings::OutsideLinksChoice, int(OutsideLinks::Check));
    // Checking and following both leave 1 + 3 records, so the count cannot tell them apart; the
    // Checked flag and the summary do. Skipped links leave no record at all.
    const struct Case {
        const char* search;
        QStringList options;
        size_t records;
        bool checked;
        const char* summary;
    } cases[] = {
        {"Setting", {}, 1 + 3, true, "Pages visited: 1 of 4, checked: 3"},
        {"Follow", {QStringLiteral("--outside"), QStringLiteral("follow")}, 1 + 3, false, "Pages visited: 4 of 4,"},
        {"Skip", {QStringLiteral("--outside"), QStringLiteral("skip")}, 1, false, "Pages visited: 1 of 1,"},
    };
    for (const Case& c : cases) {
        AddSearch(c.search, "/");
        const Run run = Crawl(QStringList{QString::fromLatin1(c.search)} + c.options);
        EXPECT_EQ(run.exitCode, 0) << c.search;
        EXPECT_NE(run.err.find(c.summary), std::string::npos) << c.search << ": " << run.err;
        const std::vector<const CURLItem*> records = Stored(c.search);
        EXPECT_EQ(records.size(), c.records) << c.search;
        // The start page has no parent and is fetched normally under each rule, so it must not be
        // marked as checked even in the first row.
        for (const CURLItem* item : records)
            EXPECT_EQ(item->Checked, item->Parent && c.checked) << c.search << " " << item->URL;
    }
    // Each outside page was asked once with HEAD in the first run, once with GET in the second.
    std::map<std::string, int> heads;
    // The server's list covers all three runs together. The run that skips outside links adds
    // nothing to it, so any third request for one of these pages would show up in the counts.
    for (const LocalHttpServer::Request& request : site.server.Requests()) {
        if (request.host == site.Other())
            ++heads[request.path + " " + request.method];
    }
    EXPECT_EQ(heads, (std::map<std::string, int>{{"/p1.html HEAD", 1},
                                                 {"/p2.html HEAD", 1},
                                                 {"/p3.html HEAD", 1},
                                                 {"/p1.html GET", 1},
                                                 {"/p2.html GET", 1},
                                                 {"/p3.html GET", 1}}));
    userSettings.Sync();
    EXPECT_EQ(userSettings.Get(Settings::OutsideLinksChoice), int(OutsideLinks::Check))
        << "an option holds for its run only";
}

// Workers asked for by a settings file edited by hand, or by --threads under a low open-file limit:
// the crawl runs with what the process can hold, finishes, and its save succeeds.
TEST_F(CrawlCommandTest, AnyWorkerCountFinishesAndSaves)
{
    constexpr int Pages = 150;
    AddPages(Pages);
    // The rows cover a number far too large, a negative one, a text that is no number, and more
    // workers than 96 open files can serve. All of them must end with the same complete set of
    // records.
    struct Case {
        const char* numThreads;
        QStringList options;
        rlim_t openFiles; // 0: as inherited
    } cases[] = {
        {"2147483647", {}, 0},
        {"1000", {}, 96},
        {"-5", {}, 0},
        {"garbage", {}, 0},
        {"8", {QStringLiteral("--threads"), QStringLiteral("100")}, 96},
    };
    int row = 0;
    for (const Case& c : cases) {
        const std::string name = "Workers " + std::to_string(++row);
        SCOPED_TRACE(std::string(c.numThreads) + " " + c.options.join(QLatin1Char(' ')).toStdString());
        // Written as raw text, because "garbage" has no integer value that Set could store the way
        // the other tests do.
        userSettings.WriteProfileString("Settings\\Internet", "NumThreads", c.numThreads);
        AddSearch(name, "/");
        const rlim_t openFiles = c.openFiles;
        // The modifier runs in the child process before the program starts, so the limit holds for
        // the crawl and not for the test itself. It is replaced in each round, and a row with 0
        // leaves the inherited limit alone.
        process.setChildProcessModifier([openFiles] {
            if (openFiles == 0)
                return;
            // The soft and the hard limit get the same value, so an ordinary process cannot raise
            // its limit again and has to manage with 96 files.
            const rlimit limit{openFiles, openFiles};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
        const Run run = Crawl(QStringList{QString::fromStdString(name)} + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto items = Stored(name);
        // A worker count that stalled the crawl or spoiled its save would show here as missing
        // records; the loop below then checks that none was left waiting or failed.
        EXPECT_EQ(items.size(), size_t(1 + Pages));
        for (const CURLItem* item : items) {
            EXPECT_EQ(item->State, URLState::Done) << item->URL;
            EXPECT_EQ(item->Code, URLCode::Ok) << item->URL;
        }
    }
}

TEST_F(CrawlCommandTest, LimitQuestionsAreAnsweredByTheOption)
{
    AddPages(5);
    // The last argument is the limit of two pages. The start page and one linked page use it up,
    // but the links of the start page have been recorded by then, which gives six records with the
    // last one still waiting. A single worker keeps the order of the pages fixed.
    AddSearch("Stop", "/", 2, 2);
    // Without --on-limit the question is answered No, as there is nobody to ask. The question and
    // its answer go to stderr, where the next check finds them.
    Run run = Crawl({QStringLiteral("Stop"), QStringLiteral("--threads"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 0) << "a crawl that ends at a limit has done its job";
    EXPECT_NE(run.err.find("This search's limit of 2 downloaded pages is reached (2 downloaded). You can change the "
                           "limit in Search > Properties, \"Number of pages\". Continue downloading? (answered No)"),
              std::string::npos)
        << run.err;
    auto items = Stored("Stop");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.back()->State, URLState::Waiting);

    AddSearch("Continue", "/", 2, 2);
    run = Crawl({QStringLiteral("Continue"), QStringLiteral("--on-limit"), QStringLiteral("continue"),
                 QStringLiteral("--threads"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("(answered Yes)"), std::string::npos) << run.err;
    items = Stored("Continue");
    ASSERT_EQ(items.size(), 6u);
    // After a Yes the crawl goes past two pages and finishes all six, instead of stopping again at
    // the third.
    for (const CURLItem* item : items)
        EXPECT_EQ(item->State, URLState::Done);
}

TEST_F(CrawlCommandTest, AnEndlessPageEndsAtTheFetchTimeLimitAndTheCrawlEnds)
{
    // The start page sends links for ten minutes; the limit cuts it after one second.
    site.Add("/", TestSite::Page{"<title>Endless</title>", "text/html", 200, false, 600s,
                                 "<a href=\"/l{n}.html\">link</a>\n"});
    // The limit is in seconds, as the short run below shows.
    userSettings.Set(Settings::FetchTimeLimit, 1);
    AddSearch("Endless", "/", 1);
    const auto begun = std::chrono::steady_clock::now();
    // Uncompressed, so that the links arrive as they are written, not when a compressor lets them go.
    const Run run = Crawl({QStringLiteral("Endless"), QStringLiteral("--threads"), QStringLiteral("4"),
                           QStringLiteral("--compressed"), QStringLiteral("off")});
    // Thirty seconds is generous for a limit of one second and still far from the ten minutes the
    // page would take, so a slow machine passes and a limit without effect does not.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 30s);
    EXPECT_EQ(run.exitCode, 1) << "the start URL timed out";
    EXPECT_NE(run.err.find("12002: the request timed out"), std::string::npos) << run.err;

    const auto items = Stored("Endless");
    // How many links arrive within a second varies from run to run, so one besides the start page
    // is enough.
    ASSERT_GE(items.size(), 2u) << "the links read before the limit are recorded";
    EXPECT_EQ(Path(items[0]), "/");
    EXPECT_EQ(items[0]->Code, URLCode::Timeout);
    EXPECT_EQ(items[0]->Title, "Endless");
    // The title and a length above zero show that the part received before the cut is kept,
    // although the page is recorded as timed out.
    EXPECT_GT(items[0]->Length, 0);
    for (const CURLItem* item : items)
        EXPECT_EQ(item->State, URLState::Done) << item->URL;
}

TEST_F(CrawlCommandTest, CtrlCTermAndHangUpStopWaitSaveAndExitWithTheSignal)
{
    // The exit statuses follow the shell's convention of 128 plus the signal number: SIGINT is 2
    // and gives 130, SIGTERM is 15 and gives 143, SIGHUP is 1 and gives 129.
    struct Case {
        int signal;
        int exitCode;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    AddPages(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal);
        const std::string name = "Slow " + std::to_string(c.signal);
        // Put back in each round, because the end of the round before replaced the page with a
        // fast one.
        site.Add("/p2.html", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, 60s});
        AddSearch(name, "/");
        environmentChanges = {ProgressEverySecond};
        // Two workers are needed: one is held up by the slow page while the other fetches the
        // rest. With a single worker the crawl could sit on /p2.html and "3 of 4" would not appear
        // in time.
        StartCli({QString::fromStdString(name), QStringLiteral("--threads"), QStringLiteral("2")});

        // Without a terminal, a plain progress line tells when all but the slow page are done.
        const std::string err = ReadErrorUntil("Pages visited: 3 of 4");
        const size_t line = err.find("Pages visited: 3 of 4");
        // ReadErrorUntil also returns when the program ended or the time ran out. Sending a signal
        // without having seen this line would test a crawl in some other state.
        ASSERT_NE(line, std::string::npos) << err;
        // The text is cut at the end of the line, so "Queued: 1" has to stand in the same progress
        // line as "3 of 4" and not in an earlier one.
        EXPECT_NE(err.substr(line, err.find('\n', line) - line).find("Queued: 1"), std::string::npos) << err;

        const auto interrupted = std::chrono::steady_clock::now();
        // A child that has already ended has no id; kill(0) would signal this whole process group.
        const pid_t pid = pid_t(process.processId());
        ASSERT_GT(pid, 0);
        ::kill(pid, c.signal);
        const Run run = Finish();
        // The slow page would take 60 seconds, so ending within 3 proves that the fetch under way
        // is cut off rather than waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 3s);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find("(stopped)"), std::string::npos) << run.err;
        // The page cut off is no failure: it waits for the next run.
        EXPECT_NE(run.err.find("Done: 3 pages, 0 broken links, 0 without an answer, 1 waiting for the next Start"),
                  std::string::npos)
            << run.err;

        const auto items = Stored(name);
        ASSERT_EQ(items.size(), 4u);
        std::map<std::string, std::pair<URLState, URLCode>> got;
        for (const CURLItem* item : items)
            got[Path(item)] = {item->State, item->Code};
        // A cancelled page is stored as Done with the code Cancelled, not as Waiting. Code that
        // looks for unfinished pages therefore cannot go by the state alone.
        EXPECT_EQ(got["/p2.html"], std::make_pair(URLState::Done, URLCode::Cancelled));
        EXPECT_EQ(got["/p3.html"], std::make_pair(URLState::Done, URLCode::Ok));

        // Start again resumes the cancelled page.
        site.Add("/p2.html", "<title>Now fast</title>");
        // The search keeps its records between the runs, so this run has just the cancelled page
        // left to fetch, and afterwards all four records must be Ok.
        EXPECT_EQ(Crawl({QString::fromStdString(name)}).exitCode, 0);
        for (const CURLItem* item : Stored(name))
            EXPECT_EQ(item->Code, URLCode::Ok) << item->URL;
    }
}

// Stopped while its only page waits for the server's Retry-After time, the crawl still ends as a
// run: its summary has the time it took, and a stop is no failure to fetch the start page.
TEST_F(CrawlCommandTest, CtrlCDuringARetryAfterWaitEndsTheRunWithItsTime)
{
    // Atomic because the server's handler counts on its own thread while the test reads the value.
    // It is declared before the server, so it still exists while the server shuts down.
    std::atomic<int> asked{0};
    LocalHttpServer busy([&](httplib::Server& routes) {
        routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
            ++asked;
            response.status = 503;
            // Sixty seconds is far longer than the test takes, so the signal is sure to arrive
            // during the wait.
            response.set_header("Retry-After", "60");
            response.set_content("busy", "text/plain");
        });
    });
    files.document->AddSearch({"Busy", busy.Url("/"), 1, 0, 0});
    ASSERT_TRUE(files.document->DoFileSave());
    environmentChanges = {ProgressEverySecond};
    // Without this option the 503 answer would not make the crawl wait, and there would be no wait
    // to interrupt.
    StartCli({QStringLiteral("Busy"), QStringLiteral("--retry-after"), QStringLiteral("on")});
    // The first progress line comes once the run has taken a second, which its summary must show.
    ASSERT_NE(ReadErrorUntil("Elapsed time:").find("Elapsed time:"), std::string::npos);
    // One request and a run that is still going mean that the crawl is now waiting to ask again.
    ASSERT_EQ(asked, 1);
    const pid_t pid = pid_t(process.processId());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGINT);
    const Run run = Finish();
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_NE(run.err.find("Retry-After: 0 pages fetched again; Done: 0 pages, 0 broken links, 1 without an answer "
                           "(stopped)"),
              std::string::npos)
        << run.err;
    // The run is known to have lasted at least a second, so a summary of zero would mean that the
    // time was lost when the crawl was stopped during its wait.
    EXPECT_EQ(run.err.find("Elapsed time: 00:00:00"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("could not be fetched"), std::string::npos) << run.err;
}

TEST_F(CrawlCommandTest, AReaderThatGoesAwayDoesNotCostTheCrawl)
{
    // As in "brenvale-cli crawl ... 2>&1 | head -c 1": the second progress line, a second after
    // the first, meets a pipe nobody reads any more.
    AddPages(2);
    // Four seconds with a progress line each second give the program several writes after head has
    // gone, while there are still records to collect and save.
    site.Add("/p2.html", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, 4s});
    AddSearch("Piped", "/");
    // StartCli cannot be used because the program has to run inside a shell pipeline, so its
    // preparations are repeated here: sync the settings, point to the test's configuration folder
    // and remove BRENVALE_HOME.
    userSettings.Sync();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(files.config.Path()));
    environment.remove(QStringLiteral("BRENVALE_HOME"));
    environment.insert(ProgressEverySecond.first, *ProgressEverySecond.second);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("\"$0\" --data-dir \"$1\" crawl Piped 2>&1 | head -c 1 >/dev/null"),
                   QStringLiteral(BRENVALE_CLI_PATH), QString::fromStdString(files.folder.Path())});
    // The shell reports the status of head, the last command of the pipeline, which says nothing
    // about the crawl. The stored records are the evidence instead.
    ASSERT_TRUE(process.waitForFinished(60000));
    const auto items = Stored("Piped");
    ASSERT_EQ(items.size(), 3u) << "the crawl saved its records";
    for (const CURLItem* item : items)
        EXPECT_EQ(item->Code, URLCode::Ok) << item->URL;
}

// Without a terminal the progress lines come as often as the environment asks, within bounds; a
// period that is no number leaves the default of five seconds.
TEST_F(CrawlCommandTest, ThePlainProgressPeriodComesFromTheEnvironment)
{
    AddPages(1);
    // Two seconds lie between the periods being compared: with a line each second at least one
    // comes before the crawl ends, and with the default of five seconds none does.
    site.Add("/p1.html", TestSite::Page{"<title>Slow</title>", "text/html", 200, false, 2s});
    const struct Case {
        const char* period;
        bool lines; // before the slow page ends the crawl
    } cases[] = {
        {"0", true}, // clamped to a second
        {"soon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // The period serves as the search's name as well, which gives each row a fresh search; one
        // that is already finished would have nothing to fetch.
        AddSearch(c.period, "/");
        environmentChanges = {{ProgressEverySecond.first, QString::fromLatin1(c.period)}};
        const Run run = Crawl({QString::fromLatin1(c.period)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The summary at the end says "Pages visited:" as well, after the program's name.
        const bool lines =
            run.err.starts_with("Pages visited:") || run.err.find("\nPages visited:") != std::string::npos;
        EXPECT_EQ(lines, c.lines) << run.err;
    }
}

TEST_F(CrawlCommandTest, PoliteOptionsHoldForTheirRunAndTheSummaryCountsThem)
{
    AddPages(3);
    // The rule refuses one of the three linked pages, so the summary can show one file read and
    // one page refused.
    site.Add("/robots.txt", TestSite::Page{"User-agent: *\nDisallow: /p2.html\n", "text/plain"});
    AddSearch("Polite", "/");
    const Run run = Crawl({QStringLiteral("Polite"), QStringLiteral("--robots"), QStringLiteral("on"),
                           QStringLiteral("--identify"), QStringLiteral("on"), QStringLiteral("--agent-info"),
                           QStringLiteral("tests"), QStringLiteral("--host-delay"), QStringLiteral("20"),
                           QStringLiteral("--retry-after"), QStringLiteral("on")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("robots.txt: 1 read, 0 missing, 0 unreachable, 1 pages refused, Retry-After: 0 pages "
                           "fetched again"),
              std::string::npos)
        << run.err;
    // The loop covers the request for robots.txt as well, so the program has to give its name from
    // the very first request.
    for (const auto& request : site.server.Requests())
        EXPECT_EQ(request.userAgent, std::string("Brenvale/") + BRENVALE_VERSION + " (+tests)") << request.path;
    // A refused page keeps its record with a code of its own, so it can be told from a page that
    // failed.
    for (const CURLItem* item : Stored("Polite"))
        EXPECT_EQ(item->Code, Path(item) == "/p2.html" ? URLCode::RobotsDisallowed : URLCode::Ok) << item->URL;

    // results --json tells what the code means.
    const CliResult results = RunCli({QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path()),
                                      QStringLiteral("results"), QStringLiteral("Polite"), QStringLiteral("--json")},
                                     QString::fromStdString(files.config.Path()));
    EXPECT_EQ(results.exitCode, 0) << results.err;
    EXPECT_NE(results.out.find("\"meaning\": \"Refused by robots.txt\""), std::string::npos) << results.out;
    EXPECT_NE(results.out.find("\"meaning\": \"OK\""), std::string::npos) << results.out;

    // Without the options the settings hold: off, so no robots.txt is asked for.
    const int robotsAsked = int(site.server.Requests().size());
    AddSearch("Plain", "/");
    // The same pages with another search and no options: the user agent must be the usual one
    // again, which shows that nothing from the first run was stored.
    EXPECT_EQ(Crawl({QStringLiteral("Plain")}).exitCode, 0);
    for (size_t i = size_t(robotsAsked); i < site.server.Requests().size(); ++i) {
        EXPECT_NE(site.server.Requests()[i].path, "/robots.txt");
        EXPECT_TRUE(site.server.Requests()[i].userAgent.starts_with("Mozilla/4.0"));
    }

    // The search exists and the options are known, so the message and exit status 2 come from the
    // values: "yes" and "1" are not on or off, and 60001 is out of range.
    for (const auto& [args, message] : std::vector<std::pair<QStringList, std::string>>{
             {{QStringLiteral("Plain"), QStringLiteral("--robots"), QStringLiteral("yes")}, "--robots takes on or off"},
             {{QStringLiteral("Plain"), QStringLiteral("--host-delay"), QStringLiteral("60001")}, "--host-delay"},
             {{QStringLiteral("Plain"), QStringLiteral("--identify"), QStringLiteral("1")}, "--identify"}}) {
        const Run bad = Crawl(args);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_NE(bad.err.find(message), std::string::npos) << bad.err;
    }
}

// Compressed pages are asked for unless the setting or the option says otherwise; the summary
// says what came over the network against what the pages hold.
TEST_F(CrawlCommandTest, CompressionComesFromTheSettingUnlessGivenAndTheSummarySaysWhatCame)
{
    AddPages(4);
    // The last two rows set the option against the setting, so they pass only if the option wins
    // in both directions.
    const struct Case {
        int setting;
        QStringList options;
        bool asked;
    } cases[] = {
        {1, {}, true},
        {0, {}, false},
        {1, {QStringLiteral("--compressed"), QStringLiteral("off")}, false},
        {0, {QStringLiteral("--compressed"), QStringLiteral("on")}, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string name = "Run" + std::to_string(++run);
        const std::string label = name + " " + c.options.join(QLatin1Char(' ')).toStdString();
        userSettings.Set(Settings::AskCompressed, c.setting);
        // A new search for each row, as one that is finished would queue nothing and send no
        // requests.
        AddSearch(name, "/");
        const size_t before = site.server.Requests().size();
        const Run crawl = Crawl(QStringList{QString::fromStdString(name)} + c.options);
        EXPECT_EQ(crawl.exitCode, 0) << crawl.err;
        const auto requests = site.server.Requests();
        // The start page and its four links make five requests. The exact number matters because
        // the loop below takes the requests from before onwards as those of this run.
        ASSERT_EQ(requests.size(), before + 5) << label;
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].acceptEncoding.find("gzip") != std::string::npos, c.asked)
                << label << " " << requests[i].path << ": " << requests[i].acceptEncoding;

        // The pages as stored are the pages as decoded, their links followed.
        const std::vector<const CURLItem*> stored = Stored(name);
        ASSERT_EQ(stored.size(), 5u) << label;
        int64_t pageBytes = 0;
        for (const CURLItem* item : stored) {
            // Length is the size of the page after decoding, so it has to be the same whether or
            // not the page travelled compressed.
            EXPECT_EQ(item->Length, int32_t(site.Served(Path(item)).size())) << label << " " << item->URL;
            pageBytes += item->Length;
        }
        // "..., 165 bytes received for 3.0 KB of pages": fewer bytes when they came compressed.
        const std::string pagesSize = QLocale::c().toString(double(pageBytes) / 1024, 'f', 1).toStdString() + " KB";
        const size_t at = crawl.err.find(" received for " + pagesSize + " of pages");
        ASSERT_NE(at, std::string::npos) << label << "\n" << crawl.err;
        // Goes back from " received for" to the comma before it and skips the comma and the space,
        // so "..., 165 bytes received for" leaves "165 bytes".
        const size_t start = crawl.err.rfind(", ", at) + 2;
        const std::string received = crawl.err.substr(start, at - start);
        // stod reads the number and stops at the unit, which then decides the factor: "165 bytes"
        // gives 165 and "3.1 KB" gives 3174.4. Larger units are not handled, as these few small
        // pages do not reach them.
        const double receivedBytes = std::stod(received) * (received.ends_with(" KB") ? 1024 : 1);
        // Each linked page is mostly 700 equal dots, so compression gets well below half. Without
        // it both sizes must read the same, which shows that the received size covers the page
        // contents and not the headers.
        if (c.asked)
            EXPECT_LT(receivedBytes, double(pageBytes) / 2) << crawl.err;
        else
            EXPECT_EQ(received, pagesSize) << crawl.err;
    }
    userSettings.Sync();
    // The last row had the setting at 0 and the option on, so a run that stored its option would
    // leave 1 here.
    EXPECT_EQ(userSettings.Get(Settings::AskCompressed), 0) << "an option holds for its run only";

    const Run bad = Crawl({QStringLiteral("Run1"), QStringLiteral("--compressed"), QStringLiteral("yes")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--compressed takes on or off"), std::string::npos) << bad.err;
}

} // namespace
