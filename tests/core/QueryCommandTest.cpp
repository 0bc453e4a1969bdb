/*
 * Runs the query command of the command-line program and checks its output, exit code and error
 * text. Query puts a test's arguments behind a data folder and hands them to RunCli together with
 * a config folder, from which the program takes its settings. ExpectURLs covers the successful
 * runs, where the URL and a line break are the whole output. Wrong usage, hosts from the settings
 * and the help text call Query directly, because they expect something else.
 */
#include "CliRunner.h"
#include "TestSupport.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace
{

const std::string google = "http://www.google.com";
const std::string yahoo = "http://search.yahoo.com";

struct URLCase {
    std::vector<std::string> args;
    std::string url;
};

// GoogleTest creates a new fixture object for each test, so every test gets its own two folders
// and a settings file written in one can't change the URLs of another.
struct QueryCommandTest : ::testing::Test {
    TempFolder config;
    TempFolder data;

    CliResult Query(const std::vector<std::string>& args) const
    {
        // Each argument becomes one list item with no shell in between, so "garden tools" stays
        // one value and an empty string is still passed as an argument.
        QStringList full{QStringLiteral("--data-dir"), QString::fromStdString(data.Path()), QStringLiteral("query")};
        for (const std::string& arg : args)
            full << QString::fromStdString(arg);
        return RunCli(full, QString::fromStdString(config.Path()));
    }

    // The span takes its length from the array passed in, so the tables can grow without a count
    // to keep in step.
    void ExpectURLs(std::span<const URLCase> cases) const
    {
        for (const URLCase& c : cases) {
            const CliResult result = Query(c.args);
            EXPECT_EQ(result.exitCode, 0) << c.url << result.err;
            // Comparing the whole output means that a label, a second line or a missing line break
            // fails the case.
            EXPECT_EQ(result.out, c.url + "\n");
            EXPECT_EQ(result.err, "");
        }
    }
};

// A value may follow its option as the next argument or after '='. Either way its spaces are kept:
// "--keywords= x " ends up as "p= x ".
TEST_F(QueryCommandTest, PrintsTheStartURLAndNothingElse)
{
    // Language, country and Yahoo category are given as list indexes, so "--language 34" means
    // lang_tr. The result count is given as its shown text, "20" and not 1, and domain and Google
    // category are plain text.
    const URLCase cases[] = {
        {{"--service", "google-web", "--keywords", "garden tools"}, google + "/search?q=garden tools&hl=en&num=100"},
        {{"--service", "google-directory"}, google + "/search?q=&hl=en&cat=gwd/Top&num=100"},
        {{"--service=yahoo-web", "--keywords= x "}, yahoo + "/search/msie?p= x &n=100"},
        {{"--service", "yahoo-directory", "--keywords", "AT&T"}, yahoo + "/search/dir?fr=sfp&p=AT%26T&n=100"},
        // Options other than the word fields count only with a word field filled.
        {{"--service", "google-web", "--keywords", "k", "--language", "13", "--domain", "edu"},
         google + "/search?q=k&hl=en&num=100"},
        {{"--service", "google-directory", "--any-words", "  red   green ", "--results", "20"},
         google + "/search?q=red+OR+green&hl=en&cat=gwd/Top/&num=20"},
        {{"--service", "google-directory", "--without-words", "x y", "--keywords", "ignored"},
         google + "/search?q=-x+-y&hl=en&cat=gwd/Top/&num=100"},
        {{"--service", "google-directory", "--all-words", "a", "--google-category", "Kids and Teens"},
         google + "/search?q=a&hl=en&cat=gwd/Top/Kids+and+Teens&num=100"},
        {{"--service", "google-web", "--all-words", "a b", "--domain", "edu", "--language", "13", "--results", "10"},
         google + "/search?as_q=a+b&as_epq=&as_oq=&as_eq=&lr=lang_de&num=10&hl=en&as_sitesearch=edu"},
        {{"--service", "yahoo-web", "--all-words", "a b", "--domain", "edu", "--language", "13", "--results", "10",
          "--country", "1"},
         yahoo + "/search?va=a+b&vp=&vo=&ve=&fl=1&vl=lang_de&n=10&vs=.edu&vc=countryAT"},
        {{"--service", "yahoo-web", "--exact-phrase", " c  d ", "--language", "34", "--country", "23"},
         yahoo + "/search?va=&vp=c+d&vo=&ve=&fl=1&vl=lang_tr&n=100&vs=&vc=countryUS"},
        {{"--service", "yahoo-directory", "--all-words", "a", "--yahoo-category", "9"},
         yahoo + "/search/dir?va=a&vp=&vo=&ve=&r=Society+and+Culture&n=100"},
        {{"--service", "yahoo-directory", "--all-words", "a", "--yahoo-category", "15", "--results", "50"},
         yahoo + "/search/dir?va=a&vp=&vo=&ve=&r=Reference&n=50"},
        {{"--service", "google-web", "--all-words", "caf\u00e9 #1"},
         google + "/search?as_q=caf\u00e9+%231&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch="},
    };
    ExpectURLs(cases);
}

// Giving an option an empty value is not the same as leaving it out. Without --domain the box
// keeps "any domain" and Yahoo gets "vs=", whereas an empty --domain clears the box and gives
// "vs=.".
TEST_F(QueryCommandTest, AnEmptyValueIsAnEmptyBox)
{
    const URLCase cases[] = {
        // A cleared domain box is sent as typed: nothing for Google, "." and nothing for Yahoo.
        {{"--service", "google-web", "--all-words", "a", "--domain", ""},
         google + "/search?as_q=a&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch="},
        {{"--service", "yahoo-web", "--all-words", "a", "--domain", ""},
         yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=.&vc="},
        {{"--service", "yahoo-web", "--all-words", "a", "--domain="},
         yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=.&vc="},
        {{"--service", "yahoo-web", "--all-words", "a", "--domain", "any domain"},
         yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=&vc="},
        {{"--service", "google-directory", "--all-words", "a", "--google-category", ""},
         google + "/search?q=a&hl=en&cat=gwd/Top/&num=100"},
        // Empty word fields leave the simple template in charge.
        {{"--service", "google-web", "--keywords", "k", "--all-words", "", "--any-words", "   "},
         google + "/search?q=k&hl=en&num=100"},
        {{"--service", "yahoo-web", "--keywords", ""}, yahoo + "/search/msie?p=&n=100"},
    };
    ExpectURLs(cases);
}

TEST_F(QueryCommandTest, BadUsageExitsWithTwoAndOneLine)
{
    // The lists hold 35 languages, 24 countries and 16 Yahoo categories, so those numbers are the
    // first indexes out of range. Result counts are matched as text: "0100" is refused although
    // its number would be 100. Service names are case-sensitive, and leaving the service out is an
    // error too.
    const std::vector<std::string> cases[] = {
        {},
        {"--keywords", "k"},
        {"--service", "bing"},
        {"--service", ""},
        {"--service", "Google-Web"},
        {"--service", "google-web", "--language", "35"},
        {"--service", "google-web", "--language", "-1"},
        {"--service", "google-web", "--language", "x"},
        {"--service", "google-web", "--language", ""},
        {"--service", "google-web", "--language", "1.5"},
        {"--service", "yahoo-web", "--country", "24"},
        {"--service", "yahoo-directory", "--yahoo-category", "16"},
        {"--service", "google-web", "--results", "15"},
        {"--service", "google-web", "--results", ""},
        {"--service", "google-web", "--results", "0100"},
        {"--service", "google-web", "extra"},
        {"--service", "google-web", "--no-such-option"},
        {"--service"},
    };
    for (const std::vector<std::string>& args : cases) {
        const CliResult result = Query(args);
        // The quotes make empty arguments visible in a failure message.
        std::string shown;
        for (const std::string& arg : args)
            shown += "'" + arg + "' ";
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(result.err.rfind("brenvale-cli: ", 0), 0u) << shown << ": " << result.err;
        // Exactly one line break means that no usage text follows the error.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << ": " << result.err;
    }
}

TEST_F(QueryCommandTest, HostsComeFromTheUserSettings)
{
    // The settings file lies one level below the config folder, so that level has to exist before
    // the store writes there.
    QDir().mkpath(QString::fromStdString(config.File("Brenvale")));
    {
        // The block ends the store's life before the command runs, so the test holds no open store
        // while the program reads the file.
        SettingsStore settings(QString::fromStdString(config.File("Brenvale/Brenvale.conf")));
        settings.Set(Settings::GoogleHost, "127.0.0.1:8080");
        // Writes the new host out, since the command learns of it only through the file.
        settings.Sync();
    }
    const CliResult result = Query({"--service", "google-web", "--keywords", "k"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "http://127.0.0.1:8080/search?q=k&hl=en&num=100\n");
}

// Help must succeed on its own: it exits with 0 although no service is given, which is otherwise
// an error with code 2.
TEST_F(QueryCommandTest, HelpNamesEveryOption)
{
    const CliResult result = Query({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // Searching the standard output also fixes where the help goes. The option name is added to
    // the message to show which one is absent.
    for (const char* option :
         {"--service", "--keywords", "--all-words", "--exact-phrase", "--any-words", "--without-words", "--language",
          "--domain", "--results", "--google-category", "--yahoo-category", "--country"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

} // namespace
