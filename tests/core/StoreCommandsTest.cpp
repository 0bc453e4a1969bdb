/*
 * Runs the command line program against a temporary copy of stored searches and checks its exit
 * code, its output and the files it leaves. Two folders keep the state apart: one holds the
 * searches, the other the settings and exported files. Each run loads the store from disk again,
 * so what one command saved is seen by the next, and the order of runs within a test matters.
 * Several tests compare the commands with the rules of the wizard for new searches, in one case by
 * filling in its form with the same values.
 */
#include "CliRunner.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "search/NewSearchForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// brenvale-cli over a copy of the stored searches in tests/data/store.
struct StoreCommandsTest : ::testing::Test {
    // Kept apart from the data folder so that a test can tell a changed setting from a changed
    // search.
    TempFolder config;
    TempFolder data;

    // Runs before each test, so a test that deletes or adds searches does not affect the next one.
    void SetUp() override
    {
        for (const char* name : {"SearchList.csv", "URLList.csv", "schema.ini"})
            QFile::copy(QStringLiteral(BRENVALE_TEST_DATA_DIR "/store/") + QLatin1String(name),
                        QString::fromStdString(data.File(name)));
    }

    CliResult Run(const QStringList& args) const
    {
        // The data folder option stands before the command name, and the arguments of the test
        // follow it.
        return RunCli(QStringList{QStringLiteral("--data-dir"), QString::fromStdString(data.Path())} + args,
                      QString::fromStdString(config.Path()));
    }
    // Appends --json and parses the output. Output that is not a JSON array comes back as an empty
    // array, so callers check the size before they rely on a row.
    QJsonArray Json(const QStringList& args) const
    {
        const CliResult result = Run(args + QStringList{QStringLiteral("--json")});
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that has to return one.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).array();
    }
    // The whole settings text, to be compared before and after a command.
    std::string Settings() const { return config.Read("Brenvale/Brenvale.conf"); }
};

TEST_F(StoreCommandsTest, SearchesListsNamesLimitsAndProgress)
{
    const CliResult text = Run({QStringLiteral("searches")});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // The columns are name, URL, depth, page limit, kilobyte limit, visited of all records and
    // downloaded kilobytes. A semicolon in a name needs no protection here because tabs separate
    // the columns.
    EXPECT_EQ(text.out, "Garden\thttp://www.garden.com/\t3\t100\t500\t4 of 5\t3\n"
                        "News; daily\thttp://news.org/\t2\t0\t0\t1 of 1\t0\n");
    const QJsonArray rows = Json({QStringLiteral("searches")});
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject garden = rows[0].toObject();
    EXPECT_EQ(garden[QStringLiteral("visited")].toInt(), 4); // the stored loading record is done now
    EXPECT_EQ(garden[QStringLiteral("records")].toInt(), 5);
    EXPECT_EQ(garden[QStringLiteral("downloaded_kbytes")].toInt(), 3);
    EXPECT_FALSE(garden[QStringLiteral("active")].toBool());
    EXPECT_TRUE(rows[1].toObject()[QStringLiteral("active")].toBool()); // no remembered name: the last
}

TEST_F(StoreCommandsTest, ResultsListRecordsAndAppliesTheStoredFilter)
{
    // A # picks a search by its position counted from 0, so #1 is the second one, "News; daily";
    // without it the argument is a name.
    const CliResult text = Run({QStringLiteral("results"), QStringLiteral("#1")});
    EXPECT_EQ(text.out, "0\t-1\t3\t0\t0\t100\t0\thttp://news.org/\t\tNews\t\t\tDone\n");

    const QJsonArray all = Json({QStringLiteral("results"), QStringLiteral("Garden")});
    ASSERT_EQ(all.size(), 5);
    const QJsonObject shop = all[2].toObject();
    EXPECT_EQ(shop[QStringLiteral("parent_id")].toInt(), 0);
    EXPECT_EQ(shop[QStringLiteral("state")].toInt(), 3);
    // The same number StorageWriter stores for a cancelled download; the error text checked below
    // is derived from it, as the record has no HTTP status.
    EXPECT_EQ(shop[QStringLiteral("code")].toInt(), 12017);
    EXPECT_EQ(all[0].toObject()[QStringLiteral("parent_id")].toInt(), -1);
    EXPECT_EQ(all[3].toObject()[QStringLiteral("deleted")].toInt(), 1);
    // The stored list predates the Status, Redirect and FinalURL columns: every record reads 0 or
    // empty. The error is the code's meaning.
    for (const auto& row : all) {
        // Whole JSON values are compared, because toInt() and toString() would also give 0 and an
        // empty text for a key that is absent.
        EXPECT_EQ(row.toObject()[QStringLiteral("status")], QJsonValue(0));
        EXPECT_EQ(row.toObject()[QStringLiteral("redirect")], QJsonValue(0));
        EXPECT_EQ(row.toObject()[QStringLiteral("final_url")], QJsonValue(QString()));
    }
    EXPECT_EQ(shop[QStringLiteral("error")].toString(),
              QStringLiteral("the download was cancelled; the next Start fetches it again"));
    EXPECT_EQ(all[0].toObject()[QStringLiteral("error")], QJsonValue(QString()));

    // Hide deleted is on by default; the same-domain switch and a hide word come from the store.
    data.Write("HideURLList.txt", "shop");
    // The settings file lies in a subfolder, which has to exist before the file can be written.
    QDir().mkpath(QString::fromStdString(config.File("Brenvale")));
    config.Write("Brenvale/Brenvale.conf", "[Settings]\nFilter\\OnlySameDomain=1\n");
    const std::string settingsBefore = Settings();
    // One of five records is left. The deleted one goes by default and shop.garden.com by the hide
    // word; the same-domain switch removes the start page and other.net/x, which both appear in
    // the next test, where it is off.
    const QJsonArray shown = Json({QStringLiteral("results"), QStringLiteral("Garden"), QStringLiteral("--filtered")});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toObject()[QStringLiteral("url")].toString(), QStringLiteral("http://garden.com/tools"));
    EXPECT_EQ(Settings(), settingsBefore); // the filter was in use for this run only
}

// The kind of problem the stored filter shows, by its stored number: the earlier switch "only
// failed" stored 1 for on, which reads as broken links; a number outside the choices reads as the
// nearest one.
TEST_F(StoreCommandsTest, FilteredResultsFollowTheStoredKindOfProblem)
{
    QDir().mkpath(QString::fromStdString(config.File("Brenvale")));
    // The number 99 gives the same list as 6, the highest choice. The number -3 gives the lowest
    // one, which does not narrow by problem: all four records that are not deleted appear.
    const struct Case {
        const char* stored;
        std::vector<std::string> shown;
    } cases[] = {
        // The stored list predates the status column: it has no broken links.
        {"1", {}},
        // The host not found; not the fetch cut off by the program's end, which waits for the next Start.
        {"2", {"http://other.net/x"}},
        {"6", {"http://garden.com/tools"}},
        {"99", {"http://garden.com/tools"}},
        {"-3", {"http://www.garden.com/", "http://garden.com/tools", "http://shop.garden.com/", "http://other.net/x"}},
    };
    // The settings file is written anew in each round, so a run sees just the one number under
    // test.
    for (const Case& c : cases) {
        config.Write("Brenvale/Brenvale.conf", std::string("[Settings]\nFilter\\OnlyFailedURL=") + c.stored + "\n");
        std::vector<std::string> shown;
        for (const auto& row :
             Json({QStringLiteral("results"), QStringLiteral("Garden"), QStringLiteral("--filtered")}))
            shown.push_back(row.toObject()[QStringLiteral("url")].toString().toStdString());
        // The vectors are compared in order, so the filter must also keep the records in their
        // stored sequence.
        EXPECT_EQ(shown, c.shown) << c.stored;
    }
}

TEST_F(StoreCommandsTest, ReadOnlyCommandsWriteNothing)
{
    const std::string searches = data.Read("SearchList.csv");
    const std::string urls = data.Read("URLList.csv");
    // The export writes its result into the settings folder, so an unchanged data folder is
    // expected of all three commands alike.
    for (const QStringList& args :
         {QStringList{QStringLiteral("searches")}, QStringList{QStringLiteral("results"), QStringLiteral("#0")},
          QStringList{QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--file"),
                      QString::fromStdString(config.File("out.txt"))}}) {
        EXPECT_EQ(Run(args).exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(data.Read("SearchList.csv"), searches);
    EXPECT_EQ(data.Read("URLList.csv"), urls);
    // No settings file may appear either: reading must not store which search was used or which
    // fields were exported.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(config.File("Brenvale/Brenvale.conf"))));
}

TEST_F(StoreCommandsTest, ExportWritesTheChosenFields)
{
    const std::string out = config.File("out.txt");
    const CliResult first = Run(
        {QStringLiteral("export"), QStringLiteral("Garden"), QStringLiteral("--file"), QString::fromStdString(out)});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // Without --fields a row holds URL, name, title, keywords and description, in quotes and
    // separated by commas. The comma inside "garden, tools" is harmless because of the quotes.
    // Four of the five records appear; the deleted one is left out.
    EXPECT_EQ(config.Read("out.txt"), "\"http://www.garden.com/\",\"\",\"Garden home\",\"garden, tools\",\"All for "
                                      "gardens\"\r\n"
                                      "\"http://garden.com/tools\",\"Tools\",\"Tools page\",\"\",\"\"\r\n"
                                      "\"http://shop.garden.com/\",\"Shop\",\"\",\"\",\"\"\r\n"
                                      "\"http://other.net/x\",\"Other\",\"\",\"\",\"\"\r\n");

    // An existing file needs --force.
    const CliResult again = Run({QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--file"),
                                 QString::fromStdString(out), QStringLiteral("--fields"), QStringLiteral("ID")});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("already exists. Overwrite it?"), std::string::npos);

    // Numbers are written bare and texts in quotes. IDs count from 1 within each search and the
    // deleted record leaves a gap: 1, 2, 3, 5, then 1 again for the second search. In "other:::"
    // the part after "other:" is the delimiter, two colons. A bare --header writes the field names
    // in brackets, while --header with a text writes that text as it stands. ReffererURL is the
    // URL of the parent record, so it is empty for a start page.
    struct Case {
        QStringList options;
        std::string file;
    } cases[] = {
        {{QStringLiteral("--delimiter"), QStringLiteral("tab"), QStringLiteral("--fields"), QStringLiteral("ID")},
         "1\r\n2\r\n3\r\n5\r\n1\r\n"},
        {{QStringLiteral("--fields"), QStringLiteral("ID,SearchName,ReffererURL"), QStringLiteral("--delimiter"),
          QStringLiteral("other:::"), QStringLiteral("--header")},
         "[ID]::[SearchName]::[ReffererURL]\r\n1::\"Garden\"::\"\"\r\n2::\"Garden\"::\"http://www.garden.com/\"\r\n"
         "3::\"Garden\"::\"http://www.garden.com/\"\r\n5::\"Garden\"::\"http://garden.com/tools\"\r\n"
         "1::\"News; daily\"::\"\"\r\n"},
        {{QStringLiteral("--fields"), QStringLiteral("ID,Status")}, "1,0\r\n2,0\r\n3,0\r\n5,0\r\n1,0\r\n"},
        {{QStringLiteral("--fields"), QStringLiteral("URL"), QStringLiteral("--header"), QStringLiteral("Address")},
         "Address\r\n\"http://www.garden.com/\"\r\n\"http://garden.com/tools\"\r\n\"http://shop.garden.com/\"\r\n"
         "\"http://other.net/x\"\r\n\"http://news.org/\"\r\n"},
    };
    // Every case writes to the same file with --force. Comparing the whole file shows that it is
    // replaced and not appended to.
    for (const Case& c : cases) {
        const CliResult result =
            Run(QStringList{QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--file"),
                            QString::fromStdString(out), QStringLiteral("--force")} +
                c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(config.Read("out.txt"), c.file) << c.options.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(StoreCommandsTest, ExportRefusesTheProgramsOwnFilesAndBadChoices)
{
    const std::string before = data.Read("URLList.csv");
    // Even --force does not allow an export over a storage file: that would replace the stored
    // records with the export.
    const CliResult refused = Run({QStringLiteral("export"), QStringLiteral("--all"), QStringLiteral("--force"),
                                   QStringLiteral("--file"), QString::fromStdString(data.File("URLList.csv"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "brenvale-cli: File \"" + data.File("URLList.csv") + "\" is used Brenvale\n");
    EXPECT_EQ(data.Read("URLList.csv"), before);

    // An unknown field, an unknown delimiter and a search name given together with --all are wrong
    // arguments and end with 2.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--fields"), QStringLiteral("URL,Size")},
          QStringList{QStringLiteral("--delimiter"), QStringLiteral("colon")}, QStringList{QStringLiteral("Garden")}}) {
        const CliResult result = Run(QStringList{QStringLiteral("export"), QStringLiteral("--all"),
                                                 QStringLiteral("--file"), QString::fromStdString(config.File("x"))} +
                                     bad);
        EXPECT_EQ(result.exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
    }
    // The arguments are well formed here, but no search has this name, which gives 1 instead of 2.
    EXPECT_EQ(Run({QStringLiteral("export"), QStringLiteral("Nothing"), QStringLiteral("--file"),
                   QString::fromStdString(config.File("x"))})
                  .exitCode,
              1);
}

TEST_F(StoreCommandsTest, NewAddsASearchAndMakesItActive)
{
    // The name carries quotes and the page limit is an empty text, to show how both are stored:
    // the quotes are dropped and the empty limit becomes 0.
    const CliResult added =
        Run({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("Tools \"new\""), QStringLiteral("--url"),
             QStringLiteral("http://tools.com/"), QStringLiteral("--pages"), QStringLiteral("")});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    const QJsonArray rows = Json({QStringLiteral("searches")});
    ASSERT_EQ(rows.size(), 3);
    // New searches go to the end of the list, so the added one is the third row. Its depth of 3
    // comes from the default, as no --depth was given.
    const QJsonObject tools = rows[2].toObject();
    EXPECT_EQ(tools[QStringLiteral("name")].toString(), QStringLiteral("Tools new"));
    EXPECT_EQ(tools[QStringLiteral("depth")].toInt(), 3);
    EXPECT_EQ(tools[QStringLiteral("pages")].toInt(), 0);
    EXPECT_TRUE(tools[QStringLiteral("active")].toBool());
    // The other searches' records survived the save.
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("records")].toInt(), 5);

    // With --service the start URL is built from the keywords instead of being given. The depth of
    // 20 is the highest one allowed and must still be accepted.
    const CliResult service =
        Run({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("G"), QStringLiteral("--service"),
             QStringLiteral("yahoo-web"), QStringLiteral("--keywords"), QStringLiteral("rakes"),
             QStringLiteral("--depth"), QStringLiteral("20")});
    EXPECT_EQ(service.exitCode, 0) << service.err;
    const QJsonObject g = Json({QStringLiteral("searches")})[3].toObject();
    EXPECT_EQ(g[QStringLiteral("url")].toString(), QStringLiteral("http://search.yahoo.com/search/msie?p=rakes&n=100"));
    EXPECT_EQ(g[QStringLiteral("depth")].toInt(), 20);
}

TEST_F(StoreCommandsTest, NewRefusesWhatTheWizardRefuses)
{
    // One character over the limit of 255, the smallest length that must be refused.
    const QString longText(256, QLatin1Char('x'));
    // Where two entries are wrong, the unreadable number is reported first: 1.5 kilobytes wins
    // over a depth of 0, which is a readable integer out of range. The page limit 99999999999 does
    // not fit a 32-bit int and counts as unreadable too, not as out of range.
    struct Case {
        QStringList args;
        std::string message;
    } cases[] = {
        {{QStringLiteral("--url"), QStringLiteral("http://a/")}, "new needs a --name"},
        {{QStringLiteral("--name"), QStringLiteral("n")}, "new needs either --url or --service"},
        {{QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--service"), QStringLiteral("google-web")},
         "new --service needs --keywords or a word option"},
        {{QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--url"), QStringLiteral("http://a/"),
          QStringLiteral("--depth"), QStringLiteral("0")},
         "Please enter an integer between 1 and 20."},
        {{QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--url"), QStringLiteral("http://a/"),
          QStringLiteral("--kbytes"), QStringLiteral("1.5"), QStringLiteral("--depth"), QStringLiteral("0")},
         "Please enter an integer."},
        {{QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--url"), QStringLiteral("http://a/"),
          QStringLiteral("--pages"), QStringLiteral("99999999999")},
         "Please enter an integer."},
        // One sign only, as the wizard's boxes read it.
        {{QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--url"), QStringLiteral("http://a/"),
          QStringLiteral("--pages"), QStringLiteral("+-5")},
         "Please enter an integer."},
        {{QStringLiteral("--name"), longText, QStringLiteral("--url"), QStringLiteral("http://a/")},
         "Please enter no more than 255 characters."},
        {{QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--url"),
          QStringLiteral("http://a/") + longText},
         "Please enter no more than 255 characters."},
    };
    const std::string before = data.Read("SearchList.csv");
    for (const Case& c : cases) {
        const CliResult result = Run(QStringList{QStringLiteral("new")} + c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_EQ(result.err, "brenvale-cli: " + c.message + "\n");
    }
    // Checked once after all refusals: not one of them may have added a search.
    EXPECT_EQ(data.Read("SearchList.csv"), before);
}

// new reads its options as the wizard's page reads its boxes: the same search, or the same refusal.
TEST_F(StoreCommandsTest, NewStoresWhatTheNewSearchFormReads)
{
    // The 250 letters fit the limit of 255 by themselves, but not together with the address the
    // built URL puts around them.
    const QString longKeywords(250, QLatin1Char('k'));
    // Holds the same entries twice: as command line options and as a function that types them into
    // the form. No expected result is written down, since the form supplies it.
    struct Case {
        QStringList args;
        std::function<void(NewSearchForm&)> type;
    } cases[] = {
        {{QStringLiteral("--url"), QStringLiteral("example.com:8080/docs")},
         [](NewSearchForm& f) {
             f.searchEngineURL = false;
             f.customURL = "example.com:8080/docs";
         }},
        {{QStringLiteral("--url"), QStringLiteral("http://a/"), QStringLiteral("--depth"), QStringLiteral(" 7"),
          QStringLiteral("--pages"), QString(), QStringLiteral("--kbytes"), QStringLiteral("+40")},
         [](NewSearchForm& f) {
             f.searchEngineURL = false;
             f.customURL = "http://a/";
             f.depth = " 7";
             // An empty --pages option corresponds to a cleared box, not to a box left at its
             // initial value.
             f.pages.clear();
             f.kbytes = "+40";
         }},
        // The keywords still go into the built URL, which is checked in either mode.
        {{QStringLiteral("--url"), QStringLiteral("http://a/"), QStringLiteral("--keywords"), longKeywords},
         [&longKeywords](NewSearchForm& f) {
             f.searchEngineURL = false;
             f.customURL = "http://a/";
             f.keywords = longKeywords.toStdString();
         }},
        {{QStringLiteral("--service"), QStringLiteral("google-directory"), QStringLiteral("--keywords"),
          QStringLiteral("garden tools")},
         [](NewSearchForm& f) {
             f.service = SearchService::GoogleDirectory;
             f.keywords = "garden tools";
         }},
        {{QStringLiteral("--service"), QStringLiteral("yahoo-web"), QStringLiteral("--keywords"),
          QStringLiteral("ignored"), QStringLiteral("--any-words"), QStringLiteral("  red   green "),
          QStringLiteral("--country"), QStringLiteral("3")},
         [](NewSearchForm& f) {
             f.service = SearchService::YahooWeb;
             f.keywords = "ignored";
             f.advanced.m_strAnyWords = "  red   green ";
             // The option's number goes into the form field unchanged, with no offset between the
             // two.
             f.advanced.m_nCountry = 3;
         }},
        {{QStringLiteral("--service"), QStringLiteral("yahoo-directory"), QStringLiteral("--keywords"),
          QStringLiteral("k"), QStringLiteral("--depth"), QStringLiteral("21")},
         [](NewSearchForm& f) {
             f.service = SearchService::YahooDirectory;
             f.keywords = "k";
             // One above the highest depth of 20, so both sides are expected to refuse.
             f.depth = "21";
         }},
    };
    // Counts the searches in the store. Accepted cases add to the same data folder one after
    // another, so the expected number grows with them.
    int added = Json({QStringLiteral("searches")}).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        NewSearchForm form;
        form.name = "n";
        c.type(form);
        // Must come after the case has filled in the advanced fields and before Read, which builds
        // the search from the accepted entries.
        form.advanced.AcceptEntries();
        const std::variant<SearchFields, SearchFieldError> read = form.Read();
        const CliResult result =
            Run(QStringList{QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("n")} + c.args);
        // When the form refuses, the command must refuse with the same message. The loop goes on
        // before the counter is raised, since nothing was stored; otherwise the size check of the
        // next accepted case would be one too high.
        if (const auto* invalid = std::get_if<SearchFieldError>(&read)) {
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.err, "brenvale-cli: " + invalid->message + "\n");
            continue;
        }
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const SearchFields& fields = std::get<SearchFields>(read);
        const QJsonArray rows = Json({QStringLiteral("searches")});
        // The macro evaluates its arguments once, so the counter rises by exactly one for each
        // stored search.
        ASSERT_EQ(rows.size(), ++added);
        const QJsonObject search = rows.last().toObject();
        EXPECT_EQ(search[QStringLiteral("url")].toString().toStdString(), fields.URL);
        EXPECT_EQ(search[QStringLiteral("depth")].toInt(), fields.MaxDepthLevel);
        EXPECT_EQ(search[QStringLiteral("pages")].toInt(), fields.MaxPages);
        EXPECT_EQ(search[QStringLiteral("kbytes")].toInt(), fields.MaxKBytes);
    }
}

// The depth a new search gets without --depth is the one the help names and the wizard shows.
TEST_F(StoreCommandsTest, NewTakesTheDepthItsHelpNames)
{
    const CliResult help = Run({QStringLiteral("new"), QStringLiteral("--help")});
    // Help text and stored depth are both compared with the same constant, so changing the default
    // in one place only makes this test fail.
    EXPECT_NE(help.out.find("(default " + std::to_string(DefaultSearchDepth) + ")"), std::string::npos) << help.out;
    ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("n"), QStringLiteral("--url"),
                   QStringLiteral("http://a/")})
                  .exitCode,
              0);
    EXPECT_EQ(Json({QStringLiteral("searches")}).last().toObject()[QStringLiteral("depth")].toInt(),
              DefaultSearchDepth);
}

TEST_F(StoreCommandsTest, DeleteAndClearNeedYes)
{
    // Without --yes the commands end with 2 instead of waiting for an answer, which a script could
    // not give.
    for (const char* command : {"delete", "clear"}) {
        const CliResult refused = Run({QLatin1String(command), QStringLiteral("Garden")});
        EXPECT_EQ(refused.exitCode, 2) << command;
    }
    EXPECT_EQ(Run({QStringLiteral("clear"), QStringLiteral("Garden"), QStringLiteral("--yes")}).exitCode, 0);
    QJsonArray rows = Json({QStringLiteral("searches")});
    // Clearing removes the records and keeps the search. Two rows also show that the refused
    // delete above left Garden in place.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("records")].toInt(), 0);
    EXPECT_EQ(rows[1].toObject()[QStringLiteral("records")].toInt(), 1);

    EXPECT_EQ(Run({QStringLiteral("delete"), QStringLiteral("#0"), QStringLiteral("--yes")}).exitCode, 0);
    rows = Json({QStringLiteral("searches")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("News; daily"));
    // After the delete the remaining search has moved from position 1 to 0. Its record must have
    // moved along, since stored records refer to their search by position.
    EXPECT_EQ(Json({QStringLiteral("results"), QStringLiteral("#0")}).size(), 1);
    // A position past the end is treated like an unknown name and gives 1.
    EXPECT_EQ(Run({QStringLiteral("delete"), QStringLiteral("#5"), QStringLiteral("--yes")}).exitCode, 1);
}

TEST_F(StoreCommandsTest, AMissingDataFolderGetsItsStorageFiles)
{
    // This folder exists but holds no storage files. Even a command that only reads creates them
    // here, without a message, and then lists no searches.
    TempFolder empty;
    const CliResult result =
        RunCli({QStringLiteral("--data-dir"), QString::fromStdString(empty.Path()), QStringLiteral("searches")},
               QString::fromStdString(config.Path()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(empty.Read("URLList.csv"),
              "ID;Query_ID;Parent_ID;URL;Name;Title;Keywords;Description;DepthLevel;Length;Code;State;Deleted;Status;"
              "Redirect;FinalURL;ContentType;ResponseMs;Fetched;Checked\r\n");
}

// A data folder that does not exist yet is made by the commands that write, and said so; the
// commands that only read leave it missing.
TEST_F(StoreCommandsTest, ANewDataFolderIsMadeByTheCommandsThatWrite)
{
    const TempFolder parent;
    // The commands that only read end with 2 when the folder is missing. The crawl ends with 1 for
    // another reason: its folder is made first and only then is the search not found.
    const struct {
        QStringList args;
        int exitCode;
        bool made;
    } cases[] = {
        {{QStringLiteral("new"), QStringLiteral("--name"), QStringLiteral("A"), QStringLiteral("--url"),
          QStringLiteral("http://127.0.0.1:1/")},
         0,
         true},
        {{QStringLiteral("crawl"), QStringLiteral("A")}, 1, true}, // made, then no such search
        {{QStringLiteral("searches")}, 2, false},
        {{QStringLiteral("results"), QStringLiteral("A")}, 2, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Two levels are missing, new and the data folder in it, so the command has to make the
        // whole path. The counter gives each case its own folder; a shared one would already exist
        // after the first case.
        const std::string folder = parent.File("new/data" + std::to_string(n++));
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliResult result =
            RunCli(QStringList{QStringLiteral("--data-dir"), QString::fromStdString(folder)} + c.args,
                   QString::fromStdString(config.Path()));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(QFileInfo(QString::fromStdString(folder)).isDir(), c.made);
        const bool told = result.err.find("brenvale-cli: made the data folder '" + folder + "'\n") != std::string::npos;
        // The message must appear exactly when the folder was made, so a reading command must not
        // claim it either.
        EXPECT_EQ(told, c.made) << result.err;
    }
    // A folder that cannot be made is said so, and nothing runs.
    parent.Write("file", "x");
    // The parent of the wanted folder is a regular file, so no folder can be made below it. The
    // command must stop there with 1 before it tries to store the search.
    const CliResult blocked =
        RunCli({QStringLiteral("--data-dir"), QString::fromStdString(parent.File("file/data")), QStringLiteral("new"),
                QStringLiteral("--name"), QStringLiteral("A"), QStringLiteral("--url"), QStringLiteral("http://h/")},
               QString::fromStdString(config.Path()));
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.err.find("cannot make the data folder"), std::string::npos) << blocked.err;
}

} // namespace
