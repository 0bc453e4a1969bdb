/*
 * Checks how the entries of the advanced search form become search URLs. Raw text and list indexes
 * are put into the fields, AcceptEntries cleans the word fields and turns the indexes into shown
 * texts, and the URL operations read that accepted state. The tests follow the same path: cleaning
 * alone, accepting, joining the words into one query, and the finished web and directory URLs. The
 * order fill, accept, build matters, because the texts that belong to the indexes do not exist
 * before the accept step.
 */
#include "AcceptedSearchOptions.h"
#include "search/CAdvancedSearchOptions.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(AdvancedSearchOptionsTest, CleaningTrimsAndFoldsRunsOfSpaces)
{
    // Trimming and folding differ in reach. Tabs, line ends, \v and \f go when they stand at
    // either end, but inside the text a run is folded just when it is made of spaces: "\t\r\n a b
    // \v\f" gives "a b", while "a\t\tb" keeps both tabs. Text of nothing but spaces becomes empty.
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
    // m_strResults starts empty although m_nResults already selects item 4. The text follows the
    // index at AcceptEntries and not when the index is set, so code that changes an index has to
    // accept before it reads the text.
    EXPECT_EQ(options.m_strDomain, "any domain");
    EXPECT_EQ(options.m_nResults, 4);
    EXPECT_EQ(options.m_strResults, "");

    options.m_strAllWords = " a  b ";
    options.m_strExactPhrase = " c  d ";
    options.m_strAnyWords = " e  f ";
    options.m_strWithoutWords = " g  h ";
    options.m_strDomain = " edu ";
    options.m_strGoogleCategory = " Arts ";
    options.m_nResults = 1;
    // Item 9 is shown as a label with examples in brackets, while the directory URL for the same
    // index carries the shorter value "Society and Culture". Both hang on the index, so moving an
    // item in one list without the other would search the wrong category.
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

    // The object still holds "20" from the accept above, so the empty text proves that a second
    // accept overwrites the old text and does not just leave it.
    options.m_nResults = -1; // nothing selected shows nothing
    options.AcceptEntries();
    EXPECT_EQ(options.m_strResults, "");
}

TEST(AdvancedSearchOptionsTest, CombinedWordsJoinTheNonEmptyParts)
{
    // The parts have different forms: the all-words go in unchanged, the exact phrase gets quotes,
    // the any-words are joined with OR, and every unwanted word gets its own '-'. An empty part
    // leaves no trace, neither an extra space nor a pair of empty quotes. A single any-word has
    // nothing to be joined to, so "e" stays "e".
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
        // AcceptEntries is not called here: GetCombinedWords works straight from the four word
        // fields. A new object for each case keeps words of an earlier case out of the result.
        CAdvancedSearchOptions options;
        options.m_strAllWords = c.all;
        options.m_strExactPhrase = c.exact;
        options.m_strAnyWords = c.any;
        options.m_strWithoutWords = c.without;
        EXPECT_EQ(options.GetCombinedWords(), c.combined) << c.combined;
    }
}

TEST(AdvancedSearchOptionsTest, URLOperationsFillTheirTemplates)
{
    using Operation = std::string (CAdvancedSearchOptions::*)() const;
    // Pointers to const members let one table drive all four builders, so the same kind of entry
    // can be compared across them.
    const Operation googleWeb = &CAdvancedSearchOptions::GetGoogleWebURL;
    const Operation googleDirectory = &CAdvancedSearchOptions::GetGoogleDirectoryURL;
    const Operation yahooWeb = &CAdvancedSearchOptions::GetYahooWebURL;
    const Operation yahooDirectory = &CAdvancedSearchOptions::GetYahooDirectoryURL;
    const std::string google = "http://www.google.com";
    const std::string yahoo = "http://search.yahoo.com";
    // Indexes used below, with what they put in the URL: results 0, 1 and 2 give 10, 20 and 30,
    // and cases without .results expect 100. Language 13 gives lang_de, at Yahoo together with
    // fl=1. Country 1 gives countryAT and 22 countryUK, but country 24 and, at Yahoo, language 35
    // give an empty value.
    struct Case {
        Operation operation;
        // Designated initializers have to follow the order in which Entries declares its members.
        // A member left out keeps its default, which for the domain means no restriction; that is
        // why .domain = "" is a case of its own.
        Entries entries;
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
    // The inner parentheses are needed because a call binds tighter than ".*". The accepted object
    // is a temporary that lives until the whole expression has been evaluated.
    for (const Case& c : cases)
        EXPECT_EQ((Accepted(c.entries).*c.operation)(), c.expected);
}

} // namespace
