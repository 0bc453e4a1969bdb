/*
 * Checks how typed search options turn into start URLs, from the fixed lists behind the boxes up
 * to the finished address. The tests build on each other in that order: lists and codes, cleaning,
 * combined words, the four URL operations, and last BuildSearchURL, which chooses between a simple
 * and an advanced template. Many are tables of rows walked by one loop, so a new rule often needs
 * just a new row. Accepted turns a row of Entries into options that have been through
 * AcceptEntries, while QueryItems takes a finished URL apart again for the round trip.
 */
#include "TestSupport.h"
#include "platform/Settings.h"
#include "records/RecordText.h"
#include "search/AdvancedSearchLists.h"
#include "search/BuildSearchURL.h"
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
    // The missing mark needs its own branch: npos + 1 wraps to 0, and substr(0) would return the
    // whole URL as if it were the query.
    const size_t mark = url.find('?');
    return mark == std::string::npos ? std::string() : url.substr(mark + 1);
}

// The query's parameters as a server would read them: split at '&', '+' read as space, then
// percent-decoded.
std::vector<std::pair<std::string, std::string>> QueryItems(const std::string& url)
{
    // A vector keeps the order of the parameters and any repeated key, both of which the
    // round-trip test compares.
    std::vector<std::pair<std::string, std::string>> items;
    QByteArray query = QByteArray::fromStdString(Query(url));
    for (QByteArray item : query.split('&')) {
        // This must happen before decoding. "C%2B%2B" decodes to "C++", and replacing '+'
        // afterwards would turn those typed plus signs into spaces.
        item.replace('+', ' ');
        // Only the first '=' separates key from value, so a value holding "x=y" keeps its own
        // sign.
        const qsizetype equals = item.indexOf('=');
        items.emplace_back(QByteArray::fromPercentEncoding(item.left(equals)).toStdString(),
                           QByteArray::fromPercentEncoding(item.mid(equals + 1)).toStdString());
    }
    return items;
}

TEST(AdvancedSearchListsTest, ListsHoldEveryItemInOrder)
{
    using namespace AdvancedSearchLists;
    // The sizes are asserted, not merely expected, because a shorter list has to end the test
    // before the indexes below read past its end.
    ASSERT_EQ(DomainItems().size(), 5u);
    EXPECT_STREQ(DomainItems()[0], "any domain");
    EXPECT_STREQ(DomainItems()[4], "gov");
    ASSERT_EQ(ResultCounts().size(), 5u);
    EXPECT_STREQ(ResultCounts()[0], "10");
    EXPECT_STREQ(ResultCounts()[4], "100");
    ASSERT_EQ(GoogleCategoryItems().size(), 17u);
    EXPECT_STREQ(GoogleCategoryItems()[0], "all categories");
    EXPECT_STREQ(GoogleCategoryItems()[7], "Kids and Teens");
    EXPECT_STREQ(GoogleCategoryItems()[16], "World");

    ASSERT_EQ(Languages().size(), 35u);
    ASSERT_EQ(Countries().size(), 24u);
    ASSERT_EQ(YahooCategories().size(), 16u);
    // The initialisers index both coded lists, so this table must stay below the size assertions.
    // The rows pin the ends of each list and codes that can't be guessed from current ISO tables,
    // such as "lang_iw" for Hebrew and "countryUK" for the United Kingdom.
    struct Case {
        CodedListItem item;
        const char* shown;
        const char* code;
    } cases[] = {
        {Languages()[0], "any language", ""},
        {Languages()[1], "Bulgarian", "lang_bg"},
        {Languages()[3], "Chinese (Simplified)", "lang_zh-CN"},
        {Languages()[15], "Hebrew", "lang_iw"},
        {Languages()[33], "Swedish", "lang_sv"},
        {Languages()[34], "Turkish", "lang_tr"},
        {Countries()[0], "any country", ""},
        {Countries()[1], "Austria", "countryAT"},
        {Countries()[2], "Australia", "countryAU"},
        {Countries()[22], "United Kingdom", "countryUK"},
        {Countries()[23], "United States", "countryUS"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.item.shown, c.shown);
        EXPECT_STREQ(c.item.code, c.code) << c.shown;
    }
    EXPECT_STREQ(YahooCategories()[0], "all categories");
    // The three escaped bytes are the UTF-8 form of the ellipsis character.
    EXPECT_STREQ(YahooCategories()[1], "Business & Economy. (Products, Shopping, B2B, Finance, Jobs\xE2\x80\xA6)");
    // Here a space stands between the ellipsis and the closing bracket, unlike in the item above,
    // and it belongs to the expected text.
    EXPECT_STREQ(YahooCategories()[15], "Reference. (Phone Numbers, Dictionaries, Quotations\xE2\x80\xA6 )");
}

// The first item of each list means no restriction and has an empty code, and an index outside the
// list gives the same empty string. The lists differ in length: 24 is still a language, "lang_no",
// but already one past the last of the 24 countries.
TEST(AdvancedSearchListsTest, CodesOnlyForIndexesPastTheFirstItem)
{
    struct Case {
        int index;
        const char* language;
        const char* country;
    } cases[] = {
        {-1, "", ""},
        {0, "", ""},
        {1, "lang_bg", "countryAT"},
        {13, "lang_de", "countryJP"},
        {23, "lang_lt", "countryUS"},
        {24, "lang_no", ""},
        {34, "lang_tr", ""},
        {35, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageCode(c.index), c.language) << c.index;
        EXPECT_EQ(CountryCode(c.index), c.country) << c.index;
    }
}

// The value is derived from the shown text. "Society & Culture. (People, Environment...)" is cut
// at the dot to "Society & Culture", and the ampersand then becomes "and". The first item, "all
// categories", has no dot and yields an empty value.
TEST(AdvancedSearchListsTest, YahooCategoryValueIsTheNameBeforeTheDotWithAndForAmpersand)
{
    // "Health" appears at 6 and at 14, so a value can't be turned back into one index.
    const char* const values[] = {"",
                                  "Business and Economy",
                                  "Computers and Internet",
                                  "News and Media",
                                  "Entertainment",
                                  "Recreation and Sports",
                                  "Health",
                                  "Government",
                                  "Regional",
                                  "Society and Culture",
                                  "Education",
                                  "Arts and Humanities",
                                  "Science",
                                  "Social Science",
                                  "Health",
                                  "Reference"};
    // The bound has to equal the number of entries in values, as one index reads both.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(YahooCategoryValue(index), values[index]) << index;
    // Indexes just outside either end give an empty value, the same as the first item.
    EXPECT_EQ(YahooCategoryValue(-1), "");
    EXPECT_EQ(YahooCategoryValue(16), "");
}

// Trimming and folding follow different rules: tabs and line breaks go at the ends, but inside the
// text only runs of the space character shrink.
TEST(AdvancedSearchOptionsTest, CleaningTrimsAndFoldsRunsOfSpaces)
{
    // The row with runs of two, three and four spaces shows that a single pass replacing each pair
    // by one space isn't enough: it would leave "a b  c  d". The \xA0 byte must survive because it
    // also ends UTF-8 letters such as "à" (C3 A0), which trimming would break.
    struct Case {
        const char* typed;
        const char* cleaned;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"  red   green ", "red green"},
        {"a  b   c    d", "a b c d"},
        {"\t\r\n a b \v\f", "a b"},
        {"a\t\tb", "a\t\tb"},       // only spaces are folded
        {"a \t b", "a \t b"},       // no pair of spaces here
        {"\xA0x\xA0", "\xA0x\xA0"}, // a byte of another code page is not white space
        {"caf\xC3\xA9  au  lait", "caf\xC3\xA9 au lait"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAdvancedSearchOptions::CleanWords(c.typed), c.cleaned) << c.typed;
}

TEST(AdvancedSearchOptionsTest, AcceptCleansTheFourWordFieldsAndTakesTheShownTexts)
{
    CAdvancedSearchOptions options;
    EXPECT_EQ(options.m_strDomain, "any domain");
    EXPECT_EQ(options.m_nResults, 4);
    // Index 4 is already chosen, but its text stays empty until AcceptEntries fills it in.
    EXPECT_EQ(options.m_strResults, "");

    options.m_strAllWords = " a  b ";
    options.m_strExactPhrase = " c  d ";
    options.m_strAnyWords = " e  f ";
    options.m_strWithoutWords = " g  h ";
    options.m_strDomain = " edu ";
    options.m_strGoogleCategory = " Arts ";
    // An index into the result counts, not a count: 1 stands for "20". The Yahoo category below is
    // likewise an index, and AcceptEntries turns both into the texts checked further down.
    options.m_nResults = 1;
    options.m_nYahooCategory = 9;
    options.AcceptEntries();
    EXPECT_EQ(options.m_strAllWords, "a b");
    EXPECT_EQ(options.m_strExactPhrase, "c d");
    EXPECT_EQ(options.m_strAnyWords, "e f");
    EXPECT_EQ(options.m_strWithoutWords, "g h");
    // The boxes are not word fields and keep their text.
    EXPECT_EQ(options.m_strDomain, " edu ");
    EXPECT_EQ(options.m_strGoogleCategory, " Arts ");
    EXPECT_EQ(options.m_strResults, "20");
    EXPECT_EQ(options.m_strYahooCategory,
              "Society & Culture. (People, Environment, Religion, Home & Garden, Food\xE2\x80\xA6)");

    options.m_nResults = -1; // nothing selected shows nothing
    // The same object is accepted a second time, so the "20" left by the first call has to be
    // cleared and not merely left alone.
    options.AcceptEntries();
    EXPECT_EQ(options.m_strResults, "");
}

// The parts appear in a fixed order: all words as they are, the phrase in quotes, the any words
// joined by OR, and a '-' before each excluded word. So "e f" becomes "e OR f" and "g h" becomes
// "-g -h". An empty part adds neither its marks nor a separating space.
TEST(AdvancedSearchOptionsTest, CombinedWordsJoinTheNonEmptyParts)
{
    struct Case {
        const char* all;
        const char* exact;
        const char* any;
        const char* without;
        const char* combined;
    } cases[] = {
        {"", "", "", "", ""},
        {"a b", "c d", "e f", "g h", "a b \"c d\" e OR f -g -h"},
        {"a b", "", "", "", "a b"},
        {"", "c d", "", "", "\"c d\""},
        {"", "", "red green", "", "red OR green"},
        {"", "", "", "x y", "-x -y"},
        {"", "", "e", "g", "e -g"},
        {"a", "", "", "g", "a -g"},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps words of one row from leaking into the next.
        // AcceptEntries isn't called here, so the fields are given in already cleaned form.
        CAdvancedSearchOptions options;
        options.m_strAllWords = c.all;
        options.m_strExactPhrase = c.exact;
        options.m_strAnyWords = c.any;
        options.m_strWithoutWords = c.without;
        EXPECT_EQ(options.GetCombinedWords(), c.combined) << c.combined;
    }
}

// Options as the dialog leaves them after OK.
struct Entries {
    // The defaults let a row name just the fields it changes. Designated initialisers must follow
    // the order of declaration, so moving a field here stops the tables below from compiling.
    const char* all = "";
    const char* exact = "";
    const char* any = "";
    const char* without = "";
    int language = 0;
    const char* domain = "any domain";
    // Index 4 is the last result count, "100", which is why rows that set no results expect
    // num=100 or n=100.
    int results = 4;
    const char* googleCategory = "";
    int yahooCategory = 0;
    int country = 0;
};

// Builds a new options object from one row and accepts it, so the word fields reach the URL
// operations trimmed and folded.
CAdvancedSearchOptions Accepted(const Entries& entries, SearchHosts hosts = DefaultSearchHosts())
{
    // The parameter is the function's own copy, so moving from it leaves the caller's hosts usable
    // for further objects.
    CAdvancedSearchOptions options(std::move(hosts));
    options.m_strAllWords = entries.all;
    options.m_strExactPhrase = entries.exact;
    options.m_strAnyWords = entries.any;
    options.m_strWithoutWords = entries.without;
    options.m_nLanguage = entries.language;
    options.m_strDomain = entries.domain;
    options.m_nResults = entries.results;
    options.m_strGoogleCategory = entries.googleCategory;
    options.m_nYahooCategory = entries.yahooCategory;
    options.m_nCountry = entries.country;
    // This comes after all the assignments because it cleans the words and looks up the texts from
    // whatever the fields hold at the moment of the call.
    options.AcceptEntries();
    return options;
}

TEST(AdvancedSearchOptionsTest, URLOperationsFillTheirTemplates)
{
    using Operation = std::string (CAdvancedSearchOptions::*)() const;
    // The four operations share one signature, so pointers to them fit in a single table and each
    // row says which one it exercises.
    const Operation googleWeb = &CAdvancedSearchOptions::GetGoogleWebURL;
    const Operation googleDirectory = &CAdvancedSearchOptions::GetGoogleDirectoryURL;
    const Operation yahooWeb = &CAdvancedSearchOptions::GetYahooWebURL;
    const Operation yahooDirectory = &CAdvancedSearchOptions::GetYahooDirectoryURL;
    const std::string google = "http://www.google.com";
    const std::string yahoo = "http://search.yahoo.com";
    // In the first Yahoo web row, language 13 gives vl=lang_de and sets fl=1, results 0 gives
    // n=10, and country 1 gives vc=countryAT. The flag follows the code and not the index:
    // language 35 lies past the end of the list, so vl is empty and fl stays 0.
    struct Case {
        Operation operation;
        // An empty domain and "any domain" look alike in the Google web URL, where both leave
        // as_sitesearch empty. Yahoo tells them apart: the exact item gives "vs=", while an empty
        // box gets the leading dot and gives "vs=.".
        Entries entries;
        // Advanced values have their spaces written as '+', so a typed plus must be escaped first
        // or the two could not be told apart: "AT&T C++" becomes "AT%26T+C%2B%2B". Quotes in the
        // combined words and the slash in a category such as "Arts/Music" stay as they are.
        std::string expected;
    } cases[] = {
        // Google web: the four fields apart, language and domain.
        {googleWeb,
         {.all = "a b", .language = 13, .domain = "edu", .results = 0},
         google + "/search?as_q=a+b&as_epq=&as_oq=&as_eq=&lr=lang_de&num=10&hl=en&as_sitesearch=edu"},
        {googleWeb,
         {.all = "a", .exact = "c d", .any = "e f", .without = "g h"},
         google + "/search?as_q=a&as_epq=c+d&as_oq=e+f&as_eq=g+h&lr=&num=100&hl=en&as_sitesearch="},
        {googleWeb,
         {.all = "a", .domain = "example org"},
         google + "/search?as_q=a&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch=example+org"},
        {googleWeb,
         {.all = "a", .domain = ""},
         google + "/search?as_q=a&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch="},
        // Only the exact item means any domain.
        {googleWeb,
         {.all = "a", .domain = "Any Domain"},
         google + "/search?as_q=a&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch=Any+Domain"},
        // Typed text as typed, but for the characters that would change the query.
        {googleWeb,
         {.all = "AT&T C++", .exact = "caf\xC3\xA9 #1", .domain = "100%"},
         google + "/search?as_q=AT%26T+C%2B%2B&as_epq=caf\xC3\xA9+%231&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch="
                  "100%25"},
        // Country and categories are not Google web options.
        {googleWeb,
         {.all = "a", .googleCategory = "Arts", .yahooCategory = 3, .country = 5},
         google + "/search?as_q=a&as_epq=&as_oq=&as_eq=&lr=&num=100&hl=en&as_sitesearch="},

        // Google directory: the combined words and the category box as typed.
        {googleDirectory,
         {.any = "  red   green ", .results = 1},
         google + "/search?q=red+OR+green&hl=en&cat=gwd/Top/&num=20"},
        {googleDirectory, {.without = "x y"}, google + "/search?q=-x+-y&hl=en&cat=gwd/Top/&num=100"},
        {googleDirectory,
         {.all = "a", .googleCategory = "all categories"},
         google + "/search?q=a&hl=en&cat=gwd/Top/all+categories&num=100"},
        {googleDirectory,
         {.all = "a", .googleCategory = "Kids and Teens"},
         google + "/search?q=a&hl=en&cat=gwd/Top/Kids+and+Teens&num=100"},
        {googleDirectory,
         {.all = "a", .googleCategory = "Arts/Music"},
         google + "/search?q=a&hl=en&cat=gwd/Top/Arts/Music&num=100"},
        {googleDirectory,
         {.all = "a b", .exact = "c d", .any = "e f", .without = "g h", .language = 13, .domain = "edu", .country = 1},
         google + "/search?q=a+b+\"c+d\"+e+OR+f+-g+-h&hl=en&cat=gwd/Top/&num=100"},

        // Yahoo web: the language flag, the domain after a '.', the country.
        {yahooWeb,
         {.all = "a b", .language = 13, .domain = "edu", .results = 0, .country = 1},
         yahoo + "/search?va=a+b&vp=&vo=&ve=&fl=1&vl=lang_de&n=10&vs=.edu&vc=countryAT"},
        {yahooWeb, {.all = "a"}, yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=&vc="},
        {yahooWeb,
         {.exact = "c d", .any = "e f", .without = "g h", .country = 22},
         yahoo + "/search?va=&vp=c+d&vo=e+f&ve=g+h&fl=0&vl=&n=100&vs=&vc=countryUK"},
        {yahooWeb,
         {.all = "a", .domain = "example org"},
         yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=.example+org&vc="},
        // A cleared domain box is not the "any domain" item.
        {yahooWeb, {.all = "a", .domain = ""}, yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=.&vc="},
        {yahooWeb,
         {.all = "a", .language = 35, .country = 24},
         yahoo + "/search?va=a&vp=&vo=&ve=&fl=0&vl=&n=100&vs=&vc="},

        // Yahoo directory: the category value, nothing for the first item.
        {yahooDirectory,
         {.all = "a", .yahooCategory = 9},
         yahoo + "/search/dir?va=a&vp=&vo=&ve=&r=Society+and+Culture&n=100"},
        {yahooDirectory, {.all = "a", .yahooCategory = 0}, yahoo + "/search/dir?va=a&vp=&vo=&ve=&r=&n=100"},
        {yahooDirectory,
         {.all = "a", .results = 2, .yahooCategory = 14},
         yahoo + "/search/dir?va=a&vp=&vo=&ve=&r=Health&n=30"},
        {yahooDirectory,
         {.exact = "c", .any = "e f", .without = "g", .language = 13, .domain = "edu", .country = 1},
         yahoo + "/search/dir?va=&vp=c&vo=e+f&ve=g&r=&n=100"},
    };
    // The inner brackets are required because a call binds more tightly than the .* operator. The
    // accepted object is a temporary that lives until the comparison is done.
    for (const Case& c : cases)
        EXPECT_EQ((Accepted(c.entries).*c.operation)(), c.expected);
}

// '&' would start another parameter, '#' would end the query, '+' would be read as a space and '%'
// would begin an escape. Everything else in the table passes through byte for byte, even
// "caf\xE9", which is not valid UTF-8.
TEST(QueryBuilderTest, ValuesGoInAsTypedButForTheFourThatChangeTheQuery)
{
    // Each typed character is escaped exactly once. "%26" becomes "%2526" so that it reads back as
    // the typed text, while "AT&T" must stop at "AT%26T": escaping '%' after the other characters
    // would spoil it.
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
    // Each letter takes two bytes in UTF-8. Percent-encoded it would take six characters, and 43
    // of them would make 258, over the limit before the host is even added. Left as typed, the
    // whole URL has 88 characters.
    for (int i = 0; i < 43; ++i)
        keywords += "\xD0\x96";
    const std::string url = BuildSearchURL(SearchService::GoogleWeb, keywords, CAdvancedSearchOptions());
    EXPECT_EQ(url, "http://www.google.com/search?q=" + keywords + "&hl=en&num=100");
    EXPECT_TRUE(FitsRecordText(url));
}

TEST(QueryBuilderTest, EveryServiceReadsBackTheTypedTextAsOneValue)
{
    // Holds all four characters that need escaping, together with '=', quotes, spaces and a
    // non-ASCII letter, which must come back unchanged.
    const std::string nasty = "AT&T #1 C++ 100% x=y \"q\" caf\xC3\xA9";
    struct Case {
        SearchService service;
        // The exact parameter names in the order they are sent; the comparison below is sensitive
        // to both.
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
        // Assigned after Accepted has run, so this text skips the cleaning. It also fills a word
        // field, and that is what selects the advanced template, since the row itself leaves all
        // four empty.
        options.m_strAllWords = nasty;
        const auto items = QueryItems(BuildSearchURL(c.service, "", options));
        std::vector<std::string> keys;
        // Looking up a key that never arrived yields an empty string, so a lost parameter shows up
        // as a failed comparison below.
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : items) {
            keys.push_back(key);
            values[key] = value;
        }
        // An unescaped '&' in the typed text would split it and add a stray key, which this
        // comparison would catch.
        EXPECT_EQ(keys, c.keys);
        // For the Google directory, q carries the combined words. They equal the typed text
        // because the other three word fields are empty.
        EXPECT_EQ(values[c.key], nasty);
        // Only the two web services send a domain; the directory templates have no parameter for
        // it.
        if (c.service == SearchService::GoogleWeb) {
            EXPECT_EQ(values["as_sitesearch"], "a&b=c#d");
        }
        if (c.service == SearchService::YahooWeb) {
            // The leading dot is part of the value that a server reads.
            EXPECT_EQ(values["vs"], ".a&b=c#d");
        }
    }
}

// One filled word field is enough to select the advanced template, and then the keyword line is
// dropped. With none filled, the simple template takes just the keywords. SearchService::None
// gives an empty string in either case.
TEST(QueryBuilderTest, BuildSearchURLPicksTheSimpleTemplateWhenNoWordFieldIsFilled)
{
    const std::string google = "http://www.google.com";
    const std::string yahoo = "http://search.yahoo.com";
    struct Case {
        SearchService service;
        // The simple templates ignore these options entirely: a row with results 0 still expects
        // n=100, not n=10. They also differ in shape from the advanced ones, for instance
        // "cat=gwd/Top" without the closing slash, or Yahoo's "p" in place of "va".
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
    // Every row is accepted first, so a field of spaces is already empty when the template is
    // chosen.
    for (const Case& c : cases)
        EXPECT_EQ(BuildSearchURL(c.service, c.keywords, Accepted(c.entries)), c.expected) << c.expected;
}

TEST(QueryBuilderTest, HostsComeFromTheSettings)
{
    TempFolder folder;
    SettingsStore settings(QString::fromStdString(folder.File("Brenvale.conf")));
    // Nothing has been set in this store yet, so the default hosts must come back.
    SearchHosts hosts = ReadSearchHosts(settings);
    EXPECT_EQ(hosts.google, "www.google.com");
    EXPECT_EQ(hosts.yahoo, "search.yahoo.com");

    settings.Set(Settings::GoogleHost, "google.test:8080");
    settings.Set(Settings::YahooHost, "yahoo.test");
    // The hosts are read again after the change, and both option objects below are built from this
    // second result.
    hosts = ReadSearchHosts(settings);
    // This object is never accepted, yet its URLs carry a count of 100: the simple templates don't
    // depend on AcceptEntries.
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
