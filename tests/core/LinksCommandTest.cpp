// The links between a search's pages through brenvale-cli: "links", "export --broken" and the
// "linked_from" of "results --json".

#include "CliRunner.h"
#include "TestSupport.h"
#include "store/StorageFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace
{

// One search: the home page (0) links to a good page (1), a missing one (2) and a host that did not
// answer (3); page 1 links to 2 as well and back home. Another search holds a broken record its
// links must not reach.
struct LinksCommandTest : ::testing::Test {
    // Kept apart from the data folder. RunCli gets its path, and the export test puts broken.csv
    // here.
    TempFolder config;
    TempFolder data;

    void SetUp() override
    {
        data.Write("SearchList.csv", std::string(StorageFormat::SearchListHeader) +
                                         "0;\"Site\";\"http://a/\";3;0;0\r\n"
                                         "1;\"Other\";\"http://b/\";3;0;0\r\n");
        data.Write("URLList.csv", std::string(StorageFormat::URLListHeader) +
                                      "0;0;-1;\"http://a/\";\"\";\"Home\";\"\";\"\";0;100;0;3;0;200;0;\"\"\r\n"
                                      "1;0;0;\"http://a/good\";\"Good\";\"\";\"\";\"\";1;100;0;3;0;200;0;\"\"\r\n"
                                      "2;0;0;\"http://a/gone\";\"Gone\";\"\";\"\";\"\";1;0;0;3;0;404;0;\"\"\r\n"
                                      "3;0;0;\"http://nowhere/\";\"X\";\"\";\"\";\"\";1;0;12007;3;0;0;0;\"\"\r\n"
                                      "0;1;-1;\"http://b/\";\"\";\"\";\"\";\"\";0;0;0;3;0;200;0;\"\"\r\n"
                                      "1;1;0;\"http://b/bad\";\"\";\"\";\"\";\"\";1;0;0;3;0;500;0;\"\"\r\n");
        data.Write("LinkList.csv", std::string(StorageFormat::LinkListHeader) + "0;0;1;\"Good page\"\r\n"
                                                                                "0;0;2;\"Gone page\"\r\n"
                                                                                "0;0;3;\"Elsewhere\"\r\n"
                                                                                "0;1;2;\"gone; again\"\r\n"
                                                                                "0;1;0;\"Home\"\r\n"
                                                                                "1;0;1;\"Bad\"\r\n");
        data.Write("schema.ini", StorageFormat::SchemaText);
    }
    CliResult Run(const std::vector<std::string>& args) const
    {
        // The data folder goes ahead of the command, so a test passes just the command and its own
        // arguments.
        QStringList all{QStringLiteral("--data-dir"), QString::fromStdString(data.Path())};
        for (const std::string& arg : args)
            all << QString::fromStdString(arg);
        return RunCli(all, QString::fromStdString(config.Path()));
    }
};

TEST_F(LinksCommandTest, LinksListPageTextTargetAndItsResult)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"links", "Site"},
         "http://a/\tGood page\thttp://a/good\t200\t200 OK\n"
         "http://a/\tGone page\thttp://a/gone\t404\t404 Not Found\n"
         "http://a/\tElsewhere\thttp://nowhere/\t0\tThe server name could not be resolved (12007)\n"
         "http://a/good\tgone; again\thttp://a/gone\t404\t404 Not Found\n"
         "http://a/good\tHome\thttp://a/\t200\t200 OK\n"},
        {{"links", "Site", "--to", "HTTP://A/Gone#x"},
         "http://a/\tGone page\thttp://a/gone\t404\t404 Not Found\n"
         "http://a/good\tgone; again\thttp://a/gone\t404\t404 Not Found\n"},
        {{"links", "#1", "--broken"}, "http://b/\tBad\thttp://b/bad\t500\t500 Internal Server Error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
    // An address without a record is an error with exit code 1, not an empty list.
    const CliResult unknown = Run({"links", "Site", "--to", "http://a/never"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("no record of"), std::string::npos) << unknown.err;
}

TEST_F(LinksCommandTest, JsonFormsNameThePagesByID)
{
    const CliResult links = Run({"links", "Site", "--to", "http://a/gone", "--json"});
    ASSERT_EQ(links.exitCode, 0) << links.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(links.out)).array();
    // Has to stop the test on a mismatch, because rows[1] is read below.
    ASSERT_EQ(rows.size(), 2) << links.out;
    // The second row is the link from page 1. Qt's toInt gives 0 for a missing key, so an ID other
    // than 0 also proves that page_id is there.
    EXPECT_EQ(rows[1].toObject()[QStringLiteral("page_id")].toInt(), 1);
    EXPECT_EQ(rows[1].toObject()[QStringLiteral("text")].toString(), QStringLiteral("gone; again"));
    EXPECT_EQ(rows[1].toObject()[QStringLiteral("status")].toInt(), 404);
    EXPECT_TRUE(rows[1].toObject()[QStringLiteral("failed")].toBool());

    // Streamed and loaded alike (--filtered loads the records).
    for (const std::vector<std::string>& args : {std::vector<std::string>{"results", "Site", "--json"},
                                                 std::vector<std::string>{"results", "Site", "--json", "--filtered"}}) {
        SCOPED_TRACE(args.back());
        const CliResult results = Run(args);
        ASSERT_EQ(results.exitCode, 0) << results.err;
        const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(results.out)).array();
        ASSERT_EQ(records.size(), 4) << results.out;
        // One string for a record, with "id:text " for each of its links: page 2 is linked from
        // pages 0 and 1 and becomes "0:Gone page 1:gone; again ". A record without linked_from
        // yields an empty string and fails the comparison.
        std::vector<std::string> linkedFrom;
        for (const QJsonValue& record : records) {
            std::string text;
            for (const QJsonValue& link : record.toObject()[QStringLiteral("linked_from")].toArray())
                text += std::to_string(link.toObject()[QStringLiteral("id")].toInt()) + ":" +
                        link.toObject()[QStringLiteral("text")].toString().toStdString() + " ";
            linkedFrom.push_back(text);
        }
        EXPECT_EQ(linkedFrom,
                  (std::vector<std::string>{"1:Home ", "0:Good page ", "0:Gone page 1:gone; again ", "0:Elsewhere "}));
    }
}

TEST_F(LinksCommandTest, ExportBrokenWritesOneLinePerLinkToAFailedTarget)
{
    const std::string file = config.File("broken.csv");
    const CliResult result = Run({"export", "Site", "--broken", "--header", "--file", file});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Page 2 is a target twice and gets two lines, in the order of the link rows. The result of
    // page 3 is worded without the error number that "links" puts in brackets.
    EXPECT_EQ(config.Read("broken.csv"),
              "[Page],[Text],[URL],[Status],[Result]\r\n"
              "\"http://a/\",\"Gone page\",\"http://a/gone\",404,\"404 Not Found\"\r\n"
              "\"http://a/\",\"Elsewhere\",\"http://nowhere/\",0,\"the server name could not be resolved\"\r\n"
              "\"http://a/good\",\"gone; again\",\"http://a/gone\",404,\"404 Not Found\"\r\n");
    // A choice of fields cannot be joined with --broken. This is exit code 2, apart from the 1 for
    // an address without a record.
    const CliResult refused = Run({"export", "Site", "--broken", "--fields", "URL", "--file", file});
    EXPECT_EQ(refused.exitCode, 2);
}

} // namespace
