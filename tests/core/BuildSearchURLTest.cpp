/*
 * Checks the step from typed keywords and accepted options to the URL a search starts from.
 * BuildSearchURL uses the advanced template of the service when a word field is filled, and
 * otherwise a simple one with the keyword line. Typed text passes through escaping for the few
 * characters that would change the query. Some tests compare whole URLs; another takes the query
 * apart again, as a server would, and looks for the typed text in it. The host names come from the
 * settings and travel inside the options.
 */
#include "search/BuildSearchURL.h"
#include "AcceptedSearchOptions.h"
#include "TestSupport.h"
#include "platform/Settings.h"
#include "records/RecordText.h"
#include "search/CAdvancedSearchOptions.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <map>
#include <string_view>
#include <vector>

namespace
{

std::string Query(const std::string& url)
{
    // Cuts at the first '?', so a later one stays part of the query.
    const size_t mark = url.find('?');
    return mark == std::string::npos ? std::string() : url.substr(mark + 1);
}

// The query's parameters as a server would read them: split at '&', '+' read as space, then
// percent-decoded.
std::vector<std::pair<std::string, std::string>> QueryItems(const std::string& url)
{
    std::vector<std::pair<std::string, std::string>> items;
    QByteArray query = QByteArray::fromStdString(Query(url));
    for (QByteArray item : query.split('&')) {
        // This must come before the percent-decoding. "C%2B%2B" then decodes to "C++"; the other
        // way round its decoded pluses would be turned into spaces.
        item.replace('+', ' ');
        // The first '=' ends the key. Further ones belong to the value, so "as_q=x=y" gives the
        // value "x=y".
        const qsizetype equals = item.indexOf('=');
        items.emplace_back(QByteArray::fromPercentEncoding(item.left(equals)).toStdString(),
                           QByteArray::fromPercentEncoding(item.mid(equals + 1)).toStdString());
    }
    return items;
}

TEST(QueryBuilderTest, ValuesGoInAsTypedButForTheFourThatChangeTheQuery)
{
    // Just '&', '#', '+' and '%' are escaped; spaces, quotes and bytes above 127 stay as they are,
    // even the lone \xE9 that is not valid UTF-8. '%' has to be among the four: a typed "%26"
    // becomes "%2526" and reads back as "%26", while left alone it would arrive as '&'.
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"garden tools", "garden tools"},
        {"\"c d\"", "\"c d\""},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"caf\xE9", "caf\xE9"},
        {"\xD0\x9A\xD0\xBE\xD1\x82", "\xD0\x9A\xD0\xBE\xD1\x82"},
        {"x=y;z", "x=y;z"},
        {"site:example.org/path-x_y~z", "site:example.org/path-x_y~z"},
        {"-g -h", "-g -h"},
        {"AT&T", "AT%26T"},
        {"#1", "%231"},
        {"C++", "C%2B%2B"},
        {"100%", "100%25"},
        {"%26", "%2526"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryValue(c.text), c.value) << c.text;
}

TEST(QueryBuilderTest, NonAsciiKeywordsCountAsTheCharactersTyped)
{
    // 43 Cyrillic letters: well inside the 255 characters a start URL may have.
    std::string keywords;
    // Each letter is two bytes in UTF-8. Percent-encoded it would take six characters, so 43
    // letters would need 258 and break the limit by themselves. As typed, the URL has 31 + 43 + 14
    // = 88 characters.
    for (int i = 0; i < 43; ++i)
        keywords += "\xD0\x96";
    const std::string url = BuildSearchURL(SearchService::GoogleWeb, keywords, CAdvancedSearchOptions());
    EXPECT_EQ(url, "http://www.google.com/search?q=" + keywords + "&hl=en&num=100");
    EXPECT_TRUE(FitsRecordText(url));
}

TEST(QueryBuilderTest, EveryServiceReadsBackTheTypedTextAsOneValue)
{
    // Holds the four escaped characters next to '=', quotes and a letter outside ASCII, which must
    // come through unescaped.
    const std::string nasty = "AT&T #1 C++ 100% x=y \"q\" caf\xC3\xA9";
    struct Case {
        SearchService service;
        std::vector<std::string> keys;
        const char* key; // where the all-words text arrives
    } cases[] = {
        {SearchService::GoogleWeb, {"as_q", "as_epq", "as_oq", "as_eq", "lr", "num", "hl", "as_sitesearch"}, "as_q"},
        {SearchService::GoogleDirectory, {"q", "hl", "cat", "num"}, "q"},
        {SearchService::YahooWeb, {"va", "vp", "vo", "ve", "fl", "vl", "n", "vs", "vc"}, "va"},
        {SearchService::YahooDirectory, {"va", "vp", "vo", "ve", "r", "n"}, "va"},
    };
    for (const Case& c : cases) {
        CAdvancedSearchOptions options = Accepted({.all = "", .domain = "a&b=c#d"});
        // Set on the finished object, so the text does not pass through Accepted. The empty
        // keyword line in the call below plays no part, because a word field is filled.
        options.m_strAllWords = nasty;
        const auto items = QueryItems(BuildSearchURL(c.service, "", options));
        // The keys are kept in a list besides the map, since a map would hide a repeated key and
        // lose the order. An unescaped "AT&T" would show up here as an additional key.
        std::vector<std::string> keys;
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : items) {
            keys.push_back(key);
            values[key] = value;
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(values[c.key], nasty);
        if (c.service == SearchService::GoogleWeb) {
            EXPECT_EQ(values["as_sitesearch"], "a&b=c#d");
        }
        // Yahoo gets the domain with a '.' in front, so the text read back has one character more
        // than was typed.
        if (c.service == SearchService::YahooWeb) {
            EXPECT_EQ(values["vs"], ".a&b=c#d");
        }
    }
}

TEST(QueryBuilderTest, BuildSearchURLPicksTheSimpleTemplateWhenNoWordFieldIsFilled)
{
    const std::string google = "http://www.google.com";
    const std::string yahoo = "http://search.yahoo.com";
    // The two kinds of template differ in more than their parameters. The simple one leaves spaces
    // in the keyword line, while the advanced one writes '+' for them. The simple Google directory
    // URL ends its category at "gwd/Top", the advanced one at "gwd/Top/" followed by the category,
    // which may be empty.
    struct Case {
        SearchService service;
        Entries entries;
        const char* keywords;
        std::string expected;
    } cases[] = {
        // The keyword line goes in exactly as typed: no "+" for its spaces.
        {SearchService::GoogleWeb, {}, "garden tools", google + "/search?q=garden tools&hl=en&num=100"},
        {SearchService::GoogleDirectory,
         {},
         "garden tools",
         google + "/search?q=garden tools&hl=en&cat=gwd/Top&num=100"},
        {SearchService::YahooWeb, {}, "garden tools", yahoo + "/search/msie?p=garden tools&n=100"},
        {SearchService::YahooDirectory, {}, "garden tools", yahoo + "/search/dir?fr=sfp&p=garden tools&n=100"},
        {SearchService::GoogleWeb, {}, "\"c d\" caf\xC3\xA9", google + "/search?q=\"c d\" caf\xC3\xA9&hl=en&num=100"},
        // The keyword line is neither trimmed nor folded.
        {SearchService::GoogleWeb, {}, " a  b ", google + "/search?q= a  b &hl=en&num=100"},
        {SearchService::GoogleWeb, {}, "", google + "/search?q=&hl=en&num=100"},
        {SearchService::YahooWeb, {}, "AT&T", yahoo + "/search/msie?p=AT%26T&n=100"},
        {SearchService::YahooWeb, {}, "C++ #1 100%", yahoo + "/search/msie?p=C%2B%2B %231 100%25&n=100"},
        // Other options count only while a word field is filled.
        {SearchService::YahooWeb,
         {.language = 13, .domain = "edu", .results = 0, .country = 1},
         "k",
         yahoo + "/search/msie?p=k&n=100"},
        // A word field filled: the advanced URL, and the keyword line is ignored.
        {SearchService::GoogleWeb,
         {.all = "a"},
         "ignored",
         google + "/search?as_q=a&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch="},
        {SearchService::GoogleDirectory,
         {.without = "x y"},
         "ignored",
         google + "/search?q=-x+-y&hl=en&cat=gwd/Top/&num=100"},
        {SearchService::YahooWeb, {.any = "e"}, "ignored", yahoo + "/search?va=&vp=&vo=e&ve=&fl=0&vl=&n=100&vs=&vc="},
        {SearchService::YahooDirectory, {.exact = "c"}, "ignored", yahoo + "/search/dir?va=&vp=c&vo=&ve=&r=&n=100"},
        // Word fields of nothing but spaces are empty once accepted.
        {SearchService::GoogleWeb, {.all = "   ", .any = " "}, "k", google + "/search?q=k&hl=en&num=100"},
        {SearchService::None, {.all = "a"}, "k", ""},
        {SearchService::None, {}, "k", ""},
    };
    // Accepted with no entries leaves the word fields empty, and that alone sends the keyword line
    // into the simple template.
    for (const Case& c : cases)
        EXPECT_EQ(BuildSearchURL(c.service, c.keywords, Accepted(c.entries)), c.expected) << c.expected;
}

TEST(QueryBuilderTest, HostsComeFromTheSettings)
{
    TempFolder folder;
    SettingsStore settings(QString::fromStdString(folder.File("Brenvale.conf")));
    // Nothing has been stored yet, so these are the defaults.
    SearchHosts hosts = ReadSearchHosts(settings);
    EXPECT_EQ(hosts.google, "www.google.com");
    EXPECT_EQ(hosts.yahoo, "search.yahoo.com");

    settings.Set(Settings::GoogleHost, "google.test:8080");
    settings.Set(Settings::YahooHost, "yahoo.test");
    // The hosts are read into a separate value, so a later change of the settings does not reach
    // it; they have to be read again and handed to new options. A host may carry a port, which
    // goes into the URL as it stands.
    hosts = ReadSearchHosts(settings);
    const CAdvancedSearchOptions simple(hosts);
    const CAdvancedSearchOptions advanced = Accepted({.all = "a"}, hosts);
    EXPECT_EQ(BuildSearchURL(SearchService::GoogleWeb, "k", simple),
              "http://google.test:8080/search?q=k&hl=en&num=100");
    EXPECT_EQ(BuildSearchURL(SearchService::YahooDirectory, "k", simple),
              "http://yahoo.test/search/dir?fr=sfp&p=k&n=100");
    EXPECT_EQ(advanced.GetGoogleDirectoryURL(), "http://google.test:8080/search?q=a&hl=en&cat=gwd/Top/&num=100");
    EXPECT_EQ(advanced.GetYahooWebURL(), "http://yahoo.test/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=&vc=");
}

} // namespace
