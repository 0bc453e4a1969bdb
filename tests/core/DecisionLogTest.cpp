#include "CliRunner.h"
#include "StoreFixtures.h"
#include "TestSite.h"

#include "platform/LogCategories.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

TEST(DecisionLogTest, URLsAreShownWithoutTheirPassword)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"http://reader:secret@example.com/a.html", "http://reader@example.com/a.html"},
        {"http://reader:secret@example.com", "http://reader@example.com"},
        {"https://reader:se:cr@et@example.com:8080/?q#f", "https://reader@example.com:8080/?q#f"},
        {"http://reader@example.com/", "http://reader@example.com/"},
        // An '@' or ':' past the host is no user part.
        {"http://example.com:8080/a@b:c", "http://example.com:8080/a@b:c"},
        {"http://example.com/?to=a:b@c", "http://example.com/?to=a:b@c"},
        {"http://example.com/a%20b", "http://example.com/a%20b"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"", ""},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(DecisionLog::SafeURL(url).toStdString(), shown) << url;
}

// brenvale-cli crawl of a small site whose pages meet the crawl's decisions, run plain, with
// --verbose and with QT_LOGGING_RULES.
class DecisionLogCrawlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.Open());
        site.Add("/robots.txt", TestSite::Page{"User-agent: *\nDisallow: /private/\n", "text/plain"});
        site.Add("/", "<title>Home</title><a href=\"a.html\">A</a><a href=\"photo.jpg\">Photo</a>"
                      "<a href=\"private/p.html\">Private</a><a href=\"A.html\">A again</a>"
                      "<a href=\"http://{other}/o1.html\">O1</a><a href=\"http://{other}/o2.html\">O2</a>"
                      "<a href=\"http://reader:secretword@{host}/account.html\">Account</a>");
        site.Add("/a.html", "<title>A</title><a href=\"deep.html\">Deep</a>");
        site.Add("/private/p.html", "<title>Private</title>");
        site.Add("/o1.html", "<title>O1</title>");
        site.Add("/account.html", "<title>Account</title>");
        files.folder.Write("ExclURLList.txt", ".jpg\n");
    }

    // Crawls a new search of the site one link deep; rules is QT_LOGGING_RULES, empty for none.
    CliResult Crawl(const std::string& name, bool verbose, const QString& rules = {})
    {
        files.document->AddSearch({name, site.Url("/"), 1, 0, 0});
        EXPECT_TRUE(files.document->DoFileSave());
        QStringList args{QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path())};
        if (verbose)
            args << QStringLiteral("--verbose");
        args << QStringLiteral("crawl") << QString::fromStdString(name) << QStringLiteral("--robots")
             << QStringLiteral("on") << QStringLiteral("--host-delay") << QStringLiteral("5")
             << QStringLiteral("--pages-per-host") << QStringLiteral("1");
        return RunCli(args, QString::fromStdString(files.config.Path()), {QStringLiteral("QT_LOGGING_RULES=") + rules});
    }

    DocumentFixture files;
    TestSite site;
};

TEST_F(DecisionLogCrawlTest, VerboseSaysWhyOnStandardErrorOnly)
{
    const std::string home = "http://" + site.Host();
    // Each decision and the line that tells it.
    const std::vector<std::pair<std::string, std::string>> reasons{
        {"filtered",
         "brenvale.filter: dropped " + home + "/photo.jpg: download filter, rejected: exclude entry \".jpg\""},
        {"too deep", "brenvale.filter: dropped " + home + "/deep.html: depth limit 1"},
        {"robots.txt", "brenvale.robots: refused " + home + "/private/p.html: Disallow: /private/"},
        {"robots.txt read", "brenvale.robots: read " + home + "/robots.txt: status 200"},
        {"duplicate", "brenvale.filter: dropped " + home + "/A.html: duplicate of record 1"},
        {"per host", "brenvale.filter: dropped http://" + site.Other() + "/o2.html: per-host limit 1"},
        {"host delay", "brenvale.dispatch: host " + home + " waits 5 ms: politeness delay"},
        {"fetch", "brenvale.fetch: fetched " + home + "/a.html: code 0, status 200, "},
        {"password", "brenvale.fetch: fetched http://reader@" + site.Host() + "/account.html: code 0, status 200, "},
        {"save", "brenvale.store: save: renamed " + files.folder.Path() + "URLList.csv.new to "},
    };

    const CliResult plain = Crawl("Plain", false);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const CliResult verbose = Crawl("Verbose", true);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    for (const auto& [decision, line] : reasons) {
        EXPECT_NE(verbose.err.find(line), std::string::npos) << decision << "\n" << verbose.err;
        EXPECT_EQ(plain.err.find(line), std::string::npos) << decision << "\n" << plain.err;
        EXPECT_EQ(verbose.out.find(line), std::string::npos) << decision << "\n" << verbose.out;
    }
    EXPECT_EQ(plain.err.find("brenvale."), std::string::npos) << plain.err;
    EXPECT_EQ(verbose.out, plain.out);
    EXPECT_EQ(verbose.err.find("secretword"), std::string::npos) << verbose.err;
    // Every line of the log begins with its time and category.
    const QRegularExpression logLine(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}\\.\\d{3} brenvale\\.[a-z]+: \\S"));
    for (const QString& line : QString::fromStdString(verbose.err).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("brenvale."))) {
            EXPECT_TRUE(logLine.match(line).hasMatch()) << line.toStdString();
        }
    }
}

TEST_F(DecisionLogCrawlTest, LoggingRulesTurnOnOneCategory)
{
    const CliResult run = Crawl("Robots only", false, QStringLiteral("brenvale.robots.debug=true"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("brenvale.robots: refused http://" + site.Host() + "/private/p.html: Disallow: /private/"),
              std::string::npos)
        << run.err;
    for (const char* other : {"brenvale.filter", "brenvale.fetch", "brenvale.dispatch", "brenvale.store"})
        EXPECT_EQ(run.err.find(other), std::string::npos) << other << "\n" << run.err;
}

} // namespace
