/*
 * Runs the summary command over a small saved search and checks its exit code, output and error
 * text. SetUp builds six linked records in a document and saves them to disk; the tests then go
 * through Run, which points the program at that data folder and config file. The text and JSON
 * tests expect the same figures from the same records, so a change to the records in SetUp has to
 * be carried into both.
 */
#include "CliRunner.h"
#include "StoreFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

// brenvale-cli over a data folder with one saved search of every kind of record.
struct SummaryCommandTest : ::testing::Test {
    DocumentFixture files;

    // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs against a
    // half-built search.
    void SetUp() override
    {
        ASSERT_TRUE(files.Open());
        CQueryItem& search = **files.document->AddSearch({"Small site", "http://site.test/", 3, 0, 0});
        const auto add = [&](int32_t id, const std::string& url, CURLItem* parent, URLState state, URLCode code,
                             int32_t status, int32_t redirect = 0) -> CURLItem& {
            CURLItem& item = AddTestItem(search, id, url, parent);
            item.State = state;
            item.Code = code;
            item.Status = status;
            item.Redirect = redirect;
            return item;
        };
        // A parent is added before its children because its address is passed on. The chain 0, 1,
        // 3, 5 gives depths 0 to 3; with 2 under 0 and 4 under 1, the depths hold 1, 2, 2 and 1
        // records.
        CURLItem& home = add(0, "http://site.test/", nullptr, URLState::Done, URLCode::Ok, 200);
        // Has both status 200 and redirect 301. The summary counts it once, under 3xx, which
        // leaves records 0 and 3 for 2xx.
        CURLItem& moved = add(1, "http://site.test/a", &home, URLState::Done, URLCode::Ok, 200, 301);
        add(2, "http://site.test/gone", &home, URLState::Done, URLCode::Ok, 404);
        CURLItem& page = add(3, "http://site.test/b", &moved, URLState::Done, URLCode::Ok, 200);
        // Done with status 0 and an error code, so it counts as "No answer". Record 5 also has
        // status 0, but its Waiting state puts it under "Not yet fetched".
        add(4, "http://nowhere.test/", &moved, URLState::Done, URLCode::NameNotResolved, 0);
        add(5, "http://site.test/c", &page, URLState::Waiting, URLCode::Ok, 0);
        // The links the pages hold, as a crawl keeps them: the broken page is linked from two.
        for (const auto& [from, targets] :
             std::vector<std::pair<int32_t, std::vector<int32_t>>>{{0, {1, 2}}, {1, {3, 4, 2}}, {3, {5}}}) {
            // Record 2 is a target of pages 0 and 1, record 4 of page 1 alone; these are the "2
            // pages" and "1 page" of the broken list.
            search.Links.StartPage(from);
            for (const int32_t to : targets)
                search.Links.Add(from, to, "link");
        }
        // The command works on the data folder, so the records must be saved before Run is called.
        ASSERT_TRUE(files.document->DoFileSave());
    }

    CliResult Run(const QStringList& args) const
    {
        return RunCli(QStringList{QStringLiteral("--data-dir"), QString::fromStdString(files.folder.Path())} + args,
                      QString::fromStdString(files.config.Path()));
    }
};

TEST_F(SummaryCommandTest, SumsUpTheSearchAsText)
{
    const CliResult result = Run({QStringLiteral("summary"), QStringLiteral("Small site")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Compared as a whole, so tabs, line order and zero rows such as 5xx matter too. The 4 under
    // "(none)" equals the number of records with an HTTP status, 0 to 3.
    EXPECT_EQ(result.out, "Summary of \"Small site\": 6 records\n"
                          "Status\n"
                          "  2xx\t2\n"
                          "  3xx\t1\n"
                          "  4xx\t1\n"
                          "  5xx\t0\n"
                          "  No answer\t1\n"
                          "  Not yet fetched\t1\n"
                          "Depth\n"
                          "  0\t1\n"
                          "  1\t2\n"
                          "  2\t2\n"
                          "  3\t1\n"
                          "Content type\n"
                          "  (none)\t4\n"
                          "Response time\n"
                          "  no page timed yet\n"
                          "Broken links\n"
                          "  http://site.test/gone\t404 Not Found\t2 pages\n"
                          "  http://nowhere.test/\tthe server name could not be resolved\t1 page\n");
}

TEST_F(SummaryCommandTest, SumsUpTheSearchAsJson)
{
    // "#0" reaches the same search that the text test names by its title.
    const CliResult result = Run({QStringLiteral("summary"), QStringLiteral("#0"), QStringLiteral("--json")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const QJsonObject summary = QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    EXPECT_EQ(summary[QStringLiteral("search")].toString(), QStringLiteral("Small site"));
    EXPECT_EQ(summary[QStringLiteral("records")].toInt(), 6);
    const QJsonObject classes = summary[QStringLiteral("status")].toObject();
    // Comparing whole objects makes a missing or an extra class fail as well.
    EXPECT_EQ(classes, (QJsonObject{{QStringLiteral("2xx"), 2},
                                    {QStringLiteral("3xx"), 1},
                                    {QStringLiteral("4xx"), 1},
                                    {QStringLiteral("5xx"), 0},
                                    {QStringLiteral("No answer"), 1},
                                    {QStringLiteral("Not yet fetched"), 1}}));
    EXPECT_EQ(summary[QStringLiteral("depth")].toArray().size(), 4);
    EXPECT_EQ(summary[QStringLiteral("depth")].toArray()[1].toObject(),
              (QJsonObject{{QStringLiteral("depth"), 1}, {QStringLiteral("records"), 2}}));
    // A missing content type is an empty string here, where the text form prints "(none)".
    EXPECT_EQ(summary[QStringLiteral("content_types")].toArray(),
              (QJsonArray{QJsonObject{{QStringLiteral("type"), QString()}, {QStringLiteral("records"), 4}}}));
    EXPECT_EQ(summary[QStringLiteral("response_ms")].toObject()[QStringLiteral("timed")].toInt(), 0);
    EXPECT_TRUE(summary[QStringLiteral("slowest")].toArray().isEmpty());
    const QJsonArray broken = summary[QStringLiteral("broken")].toArray();
    // Asserted, so that the lookups below refer to entries that exist.
    ASSERT_EQ(broken.size(), 2);
    EXPECT_EQ(broken[0].toObject(), (QJsonObject{{QStringLiteral("id"), 2},
                                                 {QStringLiteral("url"), QStringLiteral("http://site.test/gone")},
                                                 {QStringLiteral("status"), 404},
                                                 {QStringLiteral("code"), 0},
                                                 {QStringLiteral("meaning"), QStringLiteral("404 Not Found")},
                                                 {QStringLiteral("pages"), 2}}));
    // The number of NameNotResolved, set on record 4. Record 2 did get an answer, so its code is 0
    // and its status tells the failure.
    EXPECT_EQ(broken[1].toObject()[QStringLiteral("code")].toInt(), 12007);
}

TEST_F(SummaryCommandTest, RefusesWhatItCannotSumUp)
{
    // A wrong number of arguments exits with 2, a search that is not found with 1. The err text
    // need only occur somewhere in the error output.
    struct Case {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{QStringLiteral("summary")}, 2, "summary takes one SEARCH"},
        {{QStringLiteral("summary"), QStringLiteral("a"), QStringLiteral("b")}, 2, "summary takes one SEARCH"},
        {{QStringLiteral("summary"), QStringLiteral("No such search")}, 1, "No such search"},
    };
    for (const Case& c : cases) {
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    const CliResult help = Run({QStringLiteral("--help")});
    EXPECT_NE(help.out.find("summary"), std::string::npos) << help.out;
}

} // namespace
