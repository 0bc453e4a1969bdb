#include "LiteralPageParser.h"
#include "SamplePages.h"
#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>

namespace
{

const std::string Base = "http://host.com/d/x.html";

CPageResult ParseWith(CPageParser& parser, const std::string& page, const std::string& base = Base)
{
    CPageResult result;
    parser.Parse(page, result, base);
    return result;
}

CPageParser CrawlParser()
{
    std::string include;
    std::string exclude;
    AddFilterDefaults(include, exclude);
    CPageParser parser;
    parser.Configure(include, SkipRulesText(), exclude, CPageParser::CrawlMask);
    return parser;
}

// Pages of up to maxTokens random tokens, parsed by the parser and by the literal reading of the
// rules: both must give the same links, title, keywords and description.
void ExpectAgreementOnRandomPages(const std::vector<std::string>& tokens, unsigned seed, int maxTokens, int pages)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(0, maxTokens);
    CPageParser parser = CrawlParser();
    CDownloadFilter filter;
    filter.Configure(parser.GetConfiguration().IncludeText, parser.GetConfiguration().SkipText,
                     parser.GetConfiguration().ExcludeText);
    for (int i = 0; i < pages; ++i) {
        std::string page;
        for (int n = length(random); n > 0; --n)
            page += tokens[pick(random)];
        const CPageResult fast = ParseWith(parser, page);
        CPageResult expected;
        literal::Parse(page, expected, Base, filter, CPageParser::CrawlMask);
        ASSERT_EQ(fast.Links, expected.Links) << page;
        ASSERT_EQ(fast.Title, expected.Title) << page;
        ASSERT_EQ(fast.Keywords, expected.Keywords) << page;
        ASSERT_EQ(fast.Description, expected.Description) << page;
    }
}

TEST(PageParserTest, Links)
{
    struct Case {
        std::string page;
        std::vector<CPageLink> links;
    };
    const Case cases[] = {
        {"<A HREF=Page.HTML>Next</A>", {{"Next", "http://host.com/d/page.html"}}},
        {"<A HREF='Page.HTML'>Next</A>", {{"Next", "http://host.com/d/Page.HTML"}}},
        {"<a href='x.html'>One <b>two</b></a>", {{"One two", "http://host.com/d/x.html"}}},
        {"<a href='x.html'>See <abbr>this</abbr></a>", {}},
        {"<a name='top'>Top</a>", {}},
        {"<a href = 'y.html' >Y</a>", {{"Y", "http://host.com/d/y.html"}}},
        {"<a href=x.html,y.html>X</a>", {{"X", "http://host.com/d/x.html"}}},
        {"<a href='/out?u=http://other.org/p'>Out</a>", {{"Out", "http://other.org/p"}}},
        {"<a href='javascript:go(http://other.org/p)'>Go</a>", {{"Go", "http://other.org/p)"}}},
        {"<a href=\"javascript:open('http://other.org/p q')\">W</a>", {{"W", "http://other.org/p"}}},
        {"<a href='x.html'>A</a><a href='x.html'>A</a>",
         {{"A", "http://host.com/d/x.html"}, {"A", "http://host.com/d/x.html"}}},
        {"<a\r\nhref='x.html'>A\r\n\tB</a>", {{"A B", "http://host.com/d/x.html"}}},
        {"<a href='x.html'>x</ a>", {{"x", "http://host.com/d/x.html"}}},
        {"<a data-href='q.html' href='x.html'>x</a>", {{"x", "http://host.com/d/q.html"}}},
        {"<a href='x.html>X</a>", {}}, // the quote never closes before the tag's '>'
        {"<a href=''>x</a><a href=' '>y</a>", {}},
        {"<a href='x.html'>&lt;Next&gt; &amp;amp;</a>", {{"<Next> &amp;", "http://host.com/d/x.html"}}},
        {"<a href='a%2Fb.html'>x</a>", {{"x", "http://host.com/d/a/b.html"}}},
        {"<a title=it's HREF=X.html>T</a>", {}}, // the apostrophe keeps HREF's case: no "href"
        {"<a href='http://intranet/x'>i</a><a href='p.jpg'>j</a><a href='ftp://f.org/'>f</a>", {}},
        {"<a href='mailto:someone@host.com'>Mail</a>", {{"Mail", "mailto:someone@host.com"}}},
        {"<a href=x.html>unclosed", {}},
        {"<a href=a.html>A<a href=b.html>B</a>", {{"B", "http://host.com/d/b.html"}}},
        {"<p>no anchors at all</p>", {}},
    };
    CPageParser parser = CrawlParser();
    for (const Case& c : cases)
        EXPECT_EQ(ParseWith(parser, c.page).Links, c.links) << c.page;
}

TEST(PageParserTest, LinksResolveAgainstTheBaseTagWhenThePageHasOne)
{
    struct Case {
        std::string page;
        std::string base;
        std::vector<CPageLink> links;
    };
    const Case cases[] = {
        // The base is resolved against the page's address first.
        {"<base href='/site/'><a href='x.html'>X</a>", Base, {{"X", "http://host.com/site/x.html"}}},
        {"<base href=\"http://other.org/a/b/\"><a href='../x.html'>X</a><a href='/y'>Y</a>",
         Base,
         {{"X", "http://other.org/a/x.html"}, {"Y", "http://other.org/y"}}},
        // The tag may stand after the links; the first one with an address counts.
        {"<a href='?p=2'>N</a><base target=_top><base href='/one/'><base href='/two/'>",
         Base,
         {{"N", "http://host.com/one/?p=2"}}},
        {"<base href=''><a href='x.html'>X</a>", Base, {{"X", "http://host.com/d/x.html"}}},
        // A page fetched after a redirect to "/dir/" resolves against that address.
        {"<a href='x.html'>X</a>", "http://host.com/dir/", {{"X", "http://host.com/dir/x.html"}}},
    };
    CPageParser parser = CrawlParser();
    CDownloadFilter filter;
    filter.Configure(parser.GetConfiguration().IncludeText, parser.GetConfiguration().SkipText,
                     parser.GetConfiguration().ExcludeText);
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWith(parser, c.page, c.base).Links, c.links) << c.page;
        CPageResult literalResult;
        literal::Parse(c.page, literalResult, c.base, filter, CPageParser::CrawlMask);
        EXPECT_EQ(literalResult.Links, c.links) << c.page;
    }
}

TEST(PageParserTest, TitleAndMetaFields)
{
    struct Case {
        std::string page;
        std::string title;
        std::string keywords;
        std::string description;
    };
    const Case cases[] = {
        {"<title>My  Page</title>", "My Page", "", ""},
        {"<title> Page </title>", " Page ", "", ""},
        {"<TITLE>A <b>B</b> &amp; C</TITLE>", "A B & C", "", ""},
        {"<title lang=en>T</title>", "", "", ""},
        {"<title>Never closed", "", "", ""},
        {"<meta name=keywords content='a'><meta name=keywords content='b'>", "", "a", ""},
        {"<meta name=keywords content=''><meta name=keywords content='b'>", "", "b", ""},
        {"<meta name='Keywords' content='a'><meta name=Keywords content='b'>", "", "b", ""},
        {"<META NAME=\"description\" CONTENT=\"Some &amp; Text\">", "", "", "Some & Text"},
        {"<meta name=description content=' two  words '>", "", "", " two words "},
        {"<meta name=keywords <meta name=keywords content=k>", "", "k", ""},
        {"<meta name=keywords content=k", "", "", ""},
        {"<meta content=x>", "", "", ""},
        {"", "", "", ""},
    };
    CPageParser parser = CrawlParser();
    for (const Case& c : cases) {
        const CPageResult result = ParseWith(parser, c.page);
        EXPECT_EQ(result.Title, c.title) << c.page;
        EXPECT_EQ(result.Keywords, c.keywords) << c.page;
        EXPECT_EQ(result.Description, c.description) << c.page;
    }
}

TEST(PageParserTest, MaskChoosesWhatIsExtractedAndTheRestIsKept)
{
    const std::string page = "<title>T</title><meta name=keywords content=k><a href=x.html>X</a>";
    struct Case {
        int32_t mask;
        bool links, title, meta;
    } cases[] = {
        {1, true, true, true},    {50, true, true, true},   {2, true, false, false},
        {16, false, true, false}, {32, false, false, true}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        CPageParser parser;
        parser.Configure("", "", "", c.mask);
        CPageResult result{{{"old", "old"}}, "old", "old", "old"};
        parser.Parse(page, result, Base);
        EXPECT_EQ(result.Links.size() == 1 && result.Links[0].Text == "X", c.links) << c.mask;
        EXPECT_EQ(result.Title, c.title ? "T" : "old") << c.mask;
        EXPECT_EQ(result.Keywords, c.meta ? "k" : "old") << c.mask;
        EXPECT_EQ(result.Description, c.meta ? "" : "old") << c.mask;
    }
}

TEST(PageParserTest, ConfigurationIsKeptLowerCased)
{
    CPageParser parser;
    parser.Configure("HTTP:", "Google.com:&start=", "Cache", 50);
    const CPageParser::Configuration& configuration = parser.GetConfiguration();
    EXPECT_EQ(configuration.IncludeText, "http:");
    EXPECT_EQ(configuration.SkipText, "google.com:&start=");
    EXPECT_EQ(configuration.ExcludeText, "cache");
    EXPECT_EQ(configuration.ExtractionMask, 50);
}

TEST(PageParserTest, AZeroByteEndsThePage)
{
    CPageParser parser = CrawlParser();
    const std::string page("<title>A</title>\0<a href='x.html'>x</a><title>B</title>", 55);
    const CPageResult result = ParseWith(parser, page);
    EXPECT_EQ(result.Title, "A");
    EXPECT_TRUE(result.Links.empty());
}

// The normalisation copies long runs of ordinary characters and single spaces in blocks: pages of
// long runs in and out of tags, quotes and titles, with capitals, "</" and doubled white space
// falling anywhere in a block, compared with the literal reading.
TEST(PageParserTest, AgreesWithTheLiteralRulesOnLongRuns)
{
    const std::vector<std::string> tokens = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghij klmnopq rstuvwxyz",
        "Mixed Case Words Go Here",
        "0123456789/",
        "/",
        " ",
        "  ",
        "\t",
        "\r\n",
        "</",
        "</ ",
        "<",
        ">",
        " >",
        "'",
        "\"",
        "<A HREF=",
        "<a href=",
        "<A HREF='",
        "</A>",
        "<TITLE>",
        "</TITLE>",
        "<META NAME=KEYWORDS CONTENT=",
        "x.HTML",
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
    };
    ExpectAgreementOnRandomPages(tokens, 15, 120, 2000);
}

// Random pages built from the tokens the rules care about, compared with the literal reading.
TEST(PageParserTest, AgreesWithTheLiteralRulesOnRandomPages)
{
    const std::vector<std::string> tokens = {
        "<a ",
        "<A ",
        "</a>",
        "</ a>",
        "<a",
        "<abbr>",
        "href",
        "HREF",
        "=",
        " = ",
        "'",
        "\"",
        ">",
        " >",
        "<",
        "x.html",
        "http://o.org/p",
        "?u=",
        "javascript:go(",
        ")",
        " ",
        "  ",
        "\n",
        "\r\n",
        "\t",
        "&amp;",
        "&lt;",
        "%2F",
        "<title>",
        "</title>",
        "<meta ",
        "name=keywords",
        "name=description",
        "content=",
        "Text",
        ",",
        "mailto:ab@cd.ef",
        "../",
        "/",
        "#",
        "data-",
        "google.com/",
        "&start=",
        ".jpg",
        std::string(1, '\0'),
        "<a href=x.html>",
        "<a href='/p?u=http://o.org/q'>",
        "<A HREF = \"a%2Fb.html\" >",
        "<a href=a.jpg>",
        "<a name=n href=../y.html>",
        "<a href='javascript:go(\"http://o.org/j k\")'>",
        "<meta name=keywords content='K'>",
        "<meta name=description content=d&amp;e>",
        "<meta content='' name=keywords>",
        "<b>",
        "</b>",
        "<base ",
        "<base",
        "<base href=../b/>",
        "<base href='http://o.org/z/'>",
        "<BASE HREF=' '>",
        "./",
        "//o.org/",
        "?q=1",
    };
    ExpectAgreementOnRandomPages(tokens, 20240601, 60, 3000);
}

// A parser that searched again from each anchor or tag would need minutes for these pages.
TEST(PageParserTest, PathologicalPagesParseInLinearTime)
{
    const struct {
        const char* name;
        std::string page;
    } pages[] = {
        {"100,000 '<a ' and one '</a>'", samples::AnchorOpenersPage()}, {"1 MiB of spaces", samples::SpacesPage()},
        {"200,000 unclosed '<'", samples::UnclosedTagsPage()},          {"1 MiB of '<'", samples::LessThanPage()},
        {"100,000 '<meta ' and one '>'", samples::MetaOpenersPage()},   {"ordinary page", samples::OrdinaryPage()},
    };
    CPageParser parser = CrawlParser();
    for (const auto& p : pages) {
        const auto start = std::chrono::steady_clock::now();
        ParseWith(parser, p.page);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500) << p.name;
    }
    EXPECT_EQ(ParseWith(parser, samples::OrdinaryPage()).Links.size(), 6000u);
}

} // namespace
