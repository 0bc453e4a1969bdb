/*
 * Checks what a page parser takes from HTML: links with their texts, title, keywords, description
 * and, if asked, the addresses of images, scripts and style sheets. Tables pair a page with the
 * result wanted, and several of them are run twice, through the parser and through a plain,
 * literal reading of the same rules, which has to agree. Random pages put together from tokens
 * extend that comparison to inputs no table lists. The helpers make parsers with an open filter,
 * for the address rules, or with the default filter texts. A parser is mostly reused over a whole
 * table, so nothing may carry over from page to page.
 */
#include "LiteralPageParser.h"
#include "SamplePages.h"
#include "TestPaths.h"
#include "engine/CPageParser.h"
#include "engine/DownloadFilterLists.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace
{

const std::string Base = "http://host.com/d/x.html";

// Starts from an empty result, since Parse leaves the fields its mask does not cover as they were.
// An empty contentType stands for a page whose header names no charset.
CPageResult ParseWith(CPageParser& parser, const std::string& page, const std::string& base = Base,
                      const std::string& contentType = "")
{
    CPageResult result;
    parser.Parse(page, result, base, contentType);
    return result;
}

// A parser whose filter lets every address with a scheme and a dot through, for the address rules.
CPageParser OpenParser()
{
    CPageParser parser;
    // Empty include, skip and exclude texts put no condition of their own on an address.
    parser.Configure("", "", "", CPageParser::CrawlMask);
    return parser;
}

// The literal reading of the rules, with the parser's filter.
CPageResult ParseLiterally(const CPageParser& parser, const std::string& page, const std::string& base = Base,
                           const std::string& contentType = "")
{
    const CPageParser::Configuration& configuration = parser.GetConfiguration();
    CDownloadFilter filter;
    // Filled from the parser's own configuration, so that a difference between the two results
    // cannot come from a different filter. The mask below is fixed, so this helper fits parsers
    // set up with CrawlMask.
    filter.Configure(configuration.IncludeText, configuration.SkipText, configuration.ExcludeText);
    CPageResult result;
    literal::Parse(page, result, base, filter, CPageParser::CrawlMask, contentType);
    return result;
}

std::string ReadTestData(const char* name)
{
    QFile file(QStringLiteral(BRENVALE_TEST_DATA_DIR "/") + QLatin1String(name));
    // A missing file is reported here, and the caller goes on with an empty page.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

CPageParser CrawlParser()
{
    std::string include;
    std::string exclude;
    // Writes the default texts into both strings, so it has to run before Configure reads them.
    AddFilterDefaults(include, exclude);
    CPageParser parser;
    parser.Configure(include, SkipRulesText(), exclude, CPageParser::CrawlMask);
    return parser;
}

// Pages of up to maxTokens random tokens, parsed by the parser and by the literal reading of the
// rules: both must give the same links, title, keywords and description.
void ExpectAgreementOnRandomPages(const std::vector<std::string>& tokens, unsigned seed, int maxTokens, int pages)
{
    // A fixed seed gives the same pages at every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    // Starts at 0, so an empty page can be among them.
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
        // ASSERT stops at the first page the two read differently and prints it, which is the
        // input needed to repeat the case by itself.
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
    // One parser for the table: a link left over from the page before would show up in the next
    // case.
    CPageParser parser = CrawlParser();
    for (const Case& c : cases)
        EXPECT_EQ(ParseWith(parser, c.page).Links, c.links) << c.page;
}

// An href is cut only where an absolute address is embedded in it; "http" inside a name, a path or
// a fragment is part of the address as written.
TEST(PageParserTest, HrefIsCutOnlyAtAnEmbeddedAddress)
{
    struct Case {
        std::string href;
        std::string url;
    };
    const Case cases[] = {
        {"javascript:open('http://x.org/y')", "http://x.org/y"},
        {"go.php?u=http://x.org/y", "http://x.org/y"},
        {"go.php?u=https://x.org/y", "https://x.org/y"},
        {"go.php?u=HTTP://x.org/y", "HTTP://x.org/y"},
        {"/out?u=hTtPs://x.org/y", "hTtPs://x.org/y"},
        {"/out?u=http%3A%2F%2Fx.org%2Fy", "http://x.org/y"},
        {"https://a.org/r?to=http://x.org/y", "http://x.org/y"},
        {"http://x.org/y", "http://x.org/y"},
        {"HTTP://x.org/y", "HTTP://x.org/y"},
        {"https://httpd.apache.org/docs/", "https://httpd.apache.org/docs/"},
        {"../library/http.client.html#http.client.HTTPConnection",
         "http://host.com/library/http.client.html#http.client.HTTPConnection"},
        {"#http-client", "http://host.com/d/x.html#http-client"},
        {"http.client.html", "http://host.com/d/http.client.html"},
        {"/search?q=http", "http://host.com/search?q=http"},
        {"/go?u=httpx://x.org/y", "http://host.com/go?u=httpx://x.org/y"},
        {"/go?u=http:/x.org/y", "http://host.com/go?u=http:/x.org/y"},
    };
    CPageParser parser = OpenParser();
    for (const Case& c : cases) {
        // Double quotes keep the capitals of the address and let it contain single quotes, as the
        // javascript case does.
        const std::string page = "<a href=\"" + c.href + "\">L</a>";
        const std::vector<CPageLink> expected = {{"L", c.url}};
        EXPECT_EQ(ParseWith(parser, page).Links, expected) << c.href;
        // Both readings are held against the expected address, so a mistake they share is caught
        // too.
        EXPECT_EQ(ParseLiterally(parser, page).Links, expected) << c.href;
    }
}

// A page of the Python documentation: its links to http.client, http.server and http.cookies and
// to its own "#http-client" sections stay what they are.
TEST(PageParserTest, PythonDocsPageKeepsItsLinksAsWritten)
{
    const std::string page = ReadTestData("python-whatsnew-3.7.html");
    CPageParser parser = OpenParser();
    const CPageResult result = ParseWith(parser, page, "http://127.0.0.1/whatsnew/3.7.html");
    std::set<std::string> pages;
    // Dropping the fragments folds the 17 links into four pages. An href cut at the "http" in
    // http.client.html would add a page that is not in the list.
    for (const CPageLink& link : result.Links)
        pages.insert(StripFragment(link.URL));
    const std::set<std::string> expected = {
        "http://127.0.0.1/whatsnew/3.7.html",
        "http://127.0.0.1/library/http.client.html",
        "http://127.0.0.1/library/http.server.html",
        "http://127.0.0.1/library/http.cookies.html",
    };
    EXPECT_EQ(pages, expected);
    // Counted before the folding, so a lost link to a section shows even if another link still
    // reaches its page.
    EXPECT_EQ(result.Links.size(), 17u);
    EXPECT_EQ(result.Title, "What\u2019s New In Python 3.7 \u2014 Python 3.11.2 documentation");
}

TEST(PageParserTest, TextsAreReadInThePagesCharset)
{
    struct Case {
        const char* what;
        std::string contentType;
        // Bytes are written as hex escapes, and such an escape takes in the hex digits that follow
        // it. That is why one title below is split into two literals before its "b", which would
        // otherwise become part of the escape.
        std::string page;
        std::string title;
    };
    // The cases fix an order: a known charset in the header goes before meta, and so does a
    // byte-order mark; then comes the first meta with a known charset, then UTF-8 if the bytes are
    // valid, and windows-1252 last. The bytes C3 A9 tell the outcomes apart, as they are one
    // letter in UTF-8 and two characters in windows-1252. A meta that names UTF-16 is read as
    // UTF-8, and iso-8859-1 is read as windows-1252, where 93 and 94 are quotation marks.
    const Case cases[] = {
        {"header", "text/html; charset=windows-1252", "<title>Caf\xE9 \x93q\x94</title>", "Caf\u00e9 \u201cq\u201d"},
        {"header, quoted", "text/html;charset=\"KOI8-R\"", "<title>\xF0\xD2\xC9</title>", "\u041f\u0440\u0438"},
        {"header beats meta", "text/html; charset=windows-1252", "<meta charset=utf-8><title>\xC3\xA9</title>",
         "\u00c3\u00a9"},
        {"unknown header charset", "text/html; charset=no-such",
         "<meta charset=windows-1251><title>\xCF\xF0\xE8</title>", "\u041f\u0440\u0438"},
        {"byte-order mark beats meta", "text/html", "\xEF\xBB\xBF<meta charset=windows-1252><title>\xC3\xA9</title>",
         "\u00e9"},
        {"meta charset", "", "<meta charset=\"windows-1251\"><title>\xCF\xF0\xE8\xE2\xE5\xF2</title>",
         "\u041f\u0440\u0438\u0432\u0435\u0442"},
        {"http-equiv", "",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\"><title>\x93\xFA\x96\x7B</title>",
         "\u65e5\u672c"},
        {"http-equiv in lower case", "",
         "<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\"><title>\x93q\x94</title>",
         "\u201cq\u201d"},
        {"the first meta a decoder knows", "",
         "<meta charset=no-such><meta name=x content='charset=utf-8'><meta charset=koi8-r><title>\xF0</title>",
         "\u041f"},
        {"meta names UTF-16", "", "<meta charset=utf-16><title>\xC3\xA9</title>", "\u00e9"},
        // ICU knows LMBCS-6, but its decoder gives no name.
        {"a decoder without a name", "text/html; charset=lmbcs6", "<title>\xC3\xA9</title>", "\u00e9"},
        {"valid UTF-8", "", "<title>\xC3\xA9\xE2\x80\x94</title>", "\u00e9\u2014"},
        {"windows-1252 otherwise", "", "<title>\xC3\xA9 \x80</title>", "\u00c3\u00a9 \u20ac"},
        {"bytes the charset does not allow", "text/html; charset=utf-8",
         "<title>a\xE9"
         "b</title>",
         "a\ufffdb"},
        {"references in any charset", "text/html; charset=windows-1252", "<title>\xE9 &#8212; &eacute;</title>",
         "\u00e9 \u2014 \u00e9"},
    };
    CPageParser parser = OpenParser();
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWith(parser, c.page, Base, c.contentType).Title, c.title) << c.what;
        EXPECT_EQ(ParseLiterally(parser, c.page, Base, c.contentType).Title, c.title) << c.what;
    }
}

// Link texts, keywords and descriptions are read like the title; addresses keep their bytes and
// only the escapes they always had decoded.
TEST(PageParserTest, EveryTextIsReadLikeTheTitle)
{
    // A reference without its semicolon depends on what follows: "&copy2024" is decoded in a text,
    // while "&not=1" stays because of the equals sign. "&#0;" becomes the replacement character
    // U+FFFD.
    const std::string page = "<meta name=keywords content='caf\xE9, &notin;, a&not=1'>"
                             "<meta name=description content=\"&#x2014;&#0;\">"
                             "<a href='caf\xE9.html?a=1&amp;b=2&copy=3'>Caf\xE9 &amp;&nbsp;&copy2024</a>"
                             "<a href=n.html> &nbsp;Next&nbsp;&#160; </a>";
    CPageParser parser = OpenParser();
    const CPageResult result = ParseWith(parser, page, Base, "text/html; charset=windows-1252");
    EXPECT_EQ(result.Keywords, "caf\u00e9, \u2209, a&not=1");
    EXPECT_EQ(result.Description, "\u2014\ufffd");
    // In the address "&amp;" is decoded, but "&copy=3" and the raw byte E9 stay as they were.
    // Non-breaking spaces are cut from the ends of a text, so the second is just "Next", while the
    // one inside the first text remains.
    const std::vector<CPageLink> links = {
        {"Caf\u00e9 &\u00a0\u00a92024", "http://host.com/d/caf\xE9.html?a=1&b=2&copy=3"},
        {"Next", "http://host.com/d/n.html"}};
    EXPECT_EQ(result.Links, links);

    // The CMake documentation's titles.
    EXPECT_EQ(ParseWith(parser, "<title>cmake(1) &mdash; CMake 3.25.1 Documentation</title>").Title,
              "cmake(1) \u2014 CMake 3.25.1 Documentation");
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
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWith(parser, c.page, c.base).Links, c.links) << c.page;
        EXPECT_EQ(ParseLiterally(parser, c.page, c.base).Links, c.links) << c.page;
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
    // Runs of white space become one space, but a space at either end stays. A title tag counts
    // only without attributes and with its closing tag. Of several keywords tags the first with
    // content wins: "a" and "b" give "a", while an empty one and "b" give "b". The quoted
    // 'Keywords' keeps its capital and is not matched, whereas the unquoted name is lower-cased
    // and is.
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
        // Links are 2, the title is 16 and the meta fields are 32; 50 is their sum. 1 extracts the
        // three as well, and 0 none of them.
        int32_t mask;
        bool links, title, meta;
    } cases[] = {
        {1, true, true, true},    {50, true, true, true},   {2, true, false, false},
        {16, false, true, false}, {32, false, false, true}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        CPageParser parser;
        parser.Configure("", "", "", c.mask);
        // Filled beforehand to show what Parse leaves untouched when the mask does not ask for it.
        CPageResult result{{{"old", "old"}}, "old", "old", "old", {}};
        parser.Parse(page, result, Base);
        // The old list has one entry too, so it takes the text to tell the new link from it.
        EXPECT_EQ(result.Links.size() == 1 && result.Links[0].Text == "X", c.links) << c.mask;
        EXPECT_EQ(result.Title, c.title ? "T" : "old") << c.mask;
        EXPECT_EQ(result.Keywords, c.meta ? "k" : "old") << c.mask;
        // The page has no description, so extracting the meta fields clears the old one rather
        // than keeping it.
        EXPECT_EQ(result.Description, c.meta ? "" : "old") << c.mask;
    }
}

TEST(PageParserTest, ConfigurationIsKeptLowerCased)
{
    CPageParser parser;
    // A caller that reads the texts back, as ParseLiterally does, gets the lower-cased form.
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
    // The length is given because a string made from the literal alone would end at the zero byte:
    // 16 characters before it, the byte itself and 38 after it make 55.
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
    // The tokens are 1 to 28 bytes long, so each one picked shifts what follows by a different
    // amount. That is what moves a tag, a quote or a doubled space to different positions in a
    // block.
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
    // 2000 pages of at most 120 tokens, which is up to 3,360 bytes a page.
    ExpectAgreementOnRandomPages(tokens, 15, 120, 2000);
}

// Random pages built from the tokens the rules care about, compared with the literal reading.
TEST(PageParserTest, AgreesWithTheLiteralRulesOnRandomPages)
{
    // Pieces such as a bare quote, "href" or an opening without its end stand beside whole tags.
    // The pieces build broken markup, and the whole tags see to it that links and meta fields turn
    // up among it. The zero byte is made with a count, since a literal would give an empty string.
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
        "<meta charset=windows-1251>",
        "<META HTTP-EQUIV=Content-Type CONTENT='text/html; charset=koi8-r'>",
        "<meta charset=no-such>",
        "\xEF\xBB\xBF",
        "\xE9",
        "\xC3\xA9",
        "&#8212;",
        "&mdash;",
        "&notin",
        "&#0;",
        "&nbsp;",
        "\xC2\xA0",
        "https://o.org/",
        "HTTP://O.org/",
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

TEST(PageParserTest, ImagesScriptsAndStyleSheetsOnlyWhenAskedFor)
{
    // data-src is not taken for src, although data-href counts as href in an anchor. A blank src
    // gives nothing, like an empty one. The check at the end of the test picks the page with an
    // image inside an anchor by its index, 7, so new cases belong after that one.
    struct Case {
        std::string page;
        std::vector<std::string> resources;
    } cases[] = {
        {"<img src=\"logo.png\" alt=x>", {"http://host.com/d/logo.png"}},
        {"<IMG\nSRC='/a.gif'>", {"http://host.com/a.gif"}},
        {"<script src=\"app.js\"></script><script>var s = 1;</script>", {"http://host.com/d/app.js"}},
        {"<link rel=\"stylesheet\" href=\"../s.css\">", {"http://host.com/s.css"}},
        {"<img data-src=\"lazy.png\">", {}}, // no src of its own
        {"<img src=\"\"><img src=\"  \">", {}},
        {"<img src=\"http://cdn.example.org/a.png\">", {"http://cdn.example.org/a.png"}},
        {"<a href=\"page.html\"><img src=\"in.png\"></a>", {"http://host.com/d/in.png"}},
        // Per kind in page order: images, then scripts, then style sheets.
        {"<link href=c.css><script src=b.js></script><img src=a.png>",
         {"http://host.com/d/a.png", "http://host.com/d/b.js", "http://host.com/d/c.css"}},
        {"<base href=\"http://other.org/x/\"><img src=\"i.png\">", {"http://other.org/x/i.png"}},
    };
    CPageParser withResources;
    // The exclude text .png would apply to links, yet logo.png is expected among the resources:
    // the filter does not hold them back.
    withResources.Configure("", "", ".png\n", CPageParser::CrawlMask | CPageParser::MaskResources);
    CPageParser without = OpenParser();
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWith(withResources, c.page).Resources, c.resources) << c.page;
        EXPECT_TRUE(ParseWith(without, c.page).Resources.empty()) << c.page;
    }
    // The anchors are the same either way; an image inside one is not an anchor of its own.
    EXPECT_EQ(ParseWith(withResources, cases[7].page).Links, ParseWith(without, cases[7].page).Links);
}

// A parser that searched again from each anchor or tag would need minutes for these pages.
TEST(PageParserTest, PathologicalPagesParseInLinearTime)
{
    // The pages of openings repeat a tag start whose end is far away or not there at all. Looking
    // for the end anew from each of 100,000 openings would read the rest of the page as many
    // times, so the time would grow with the square of the length.
    const struct {
        const char* name;
        std::string page;
    } pages[] = {
        {"100,000 '<a ' and one '</a>'", samples::AnchorOpenersPage()},
        {"1 MiB of spaces", samples::SpacesPage()},
        {"200,000 unclosed '<'", samples::UnclosedTagsPage()},
        {"1 MiB of '<'", samples::LessThanPage()},
        {"100,000 '<meta ' and one '>'", samples::MetaOpenersPage()},
        {"ordinary page", samples::OrdinaryPage()},
        {"100,000 '<img ', '<script ', '<link ' and one '>'", samples::ResourceOpenersPage()},
    };
    CPageParser parser = CrawlParser();
    // Also with the images, scripts and style sheets, which take passes of their own.
    CPageParser resources = CrawlParser();
    // A copy, not a reference, because Configure replaces the very configuration its arguments
    // would otherwise refer to.
    const CPageParser::Configuration configuration = resources.GetConfiguration();
    resources.Configure(configuration.IncludeText, configuration.SkipText, configuration.ExcludeText,
                        CPageParser::CrawlMask | CPageParser::MaskResources);
    for (CPageParser* each : {&parser, &resources}) {
        for (const auto& p : pages) {
            // The steady clock is not moved by a change of the system time, so the measured span
            // holds.
            const auto start = std::chrono::steady_clock::now();
            ParseWith(*each, p.page);
            const auto elapsed = std::chrono::steady_clock::now() - start;
            EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500) << p.name;
        }
    }
    // The speed must not come from skipping content: the ordinary page still has to give its 6000
    // links.
    EXPECT_EQ(ParseWith(parser, samples::OrdinaryPage()).Links.size(), 6000u);
}

} // namespace
