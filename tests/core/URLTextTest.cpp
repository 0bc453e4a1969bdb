/*
 * Checks the text functions behind links and records: unescaping, reference resolution, tag
 * stripping, e-mail address tests, URL cuts and field splitting. Most tests run a table of inputs
 * and expected results through one function and put the input in the failure message, so a broken
 * row can be found without a debugger. No state is shared between tests, so they can run in any
 * order.
 */
#include "records/URLText.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One text in, one text out: serves functions that return the result as well as those that edit
// their argument in place.
struct TextCase {
    std::string input;
    std::string expected;
};

// The order of the steps shows in "&&amp;gt;": the first step leaves "&&gt;", a later one gives
// "&>". Were &amp; decoded last, the result would stop at "&&gt;".
TEST(URLTextTest, DecodeEscapesReplacesOnlyItsElevenFormsInOrder)
{
    // Forms match in exact letter case, so %3a and &AMP; stay as they are. %25 and %20 are not
    // among the forms, which keeps "%253A" whole.
    const TextCase cases[] = {
        {"&amp;lt;", "<"},      // step 1, then step 2
        {"&amp;amp;", "&amp;"}, // one pass only
        {"%3a &AMP; &LT;", "%3a &AMP; &LT;"},
        {"a%2Fb%3Fc", "a/b?c"},
        {"&lt;b&gt;", "<b>"},
        {"%22x%27", "\"x'"},
        {"a&nbsp;b", "a b"},
        {"user%40host%2Ecom", "user@host.com"},
        {"%253A %20 &quot; &#39;", "%253A %20 &quot; &#39;"},
        {"%%3A3A", "%:3A"}, // the inserted text is not scanned again
        {"&&amp;gt;", "&>"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        // Decoding works in place, so a copy is edited and the input stays intact for the message.
        std::string text = c.input;
        DecodeEscapes(text);
        EXPECT_EQ(text, c.expected) << c.input;
    }
}

struct ResolveCase {
    const char* link;
    const char* base;
    const char* expected;
};

// Uses EXPECT, not ASSERT, so one wrong row does not hide the rest. A failure is reported at the
// line in this helper, so only the link and base in the message tell which row it was.
void ExpectResolved(const std::vector<ResolveCase>& cases)
{
    for (const ResolveCase& c : cases)
        EXPECT_EQ(ResolveURL(c.link, c.base), c.expected) << c.link << " on " << c.base;
}

// The normal and abnormal examples of reference resolution, RFC 3986 section 5.4.
TEST(URLTextTest, ResolveURLFollowsTheReferenceResolutionExamples)
{
    // The last segment "d;p" is replaced by a relative path, while "?y" replaces only the query
    // and "#s" keeps both. The base has two directories, b and c, so a third ".." has nothing left
    // to remove and stays at the root. Dot segments are removed from the path only, never after
    // '?' or '#'.
    const char* b = "http://a/b/c/d;p?q";
    ExpectResolved({
        {"g:h", b, "g:h"},
        {"g", b, "http://a/b/c/g"},
        {"./g", b, "http://a/b/c/g"},
        {"g/", b, "http://a/b/c/g/"},
        {"/g", b, "http://a/g"},
        {"//g", b, "http://g"},
        {"?y", b, "http://a/b/c/d;p?y"},
        {"g?y", b, "http://a/b/c/g?y"},
        {"#s", b, "http://a/b/c/d;p?q#s"},
        {"g#s", b, "http://a/b/c/g#s"},
        {"g?y#s", b, "http://a/b/c/g?y#s"},
        {";x", b, "http://a/b/c/;x"},
        {"g;x", b, "http://a/b/c/g;x"},
        {"g;x?y#s", b, "http://a/b/c/g;x?y#s"},
        {"", b, "http://a/b/c/d;p?q"},
        {".", b, "http://a/b/c/"},
        {"./", b, "http://a/b/c/"},
        {"..", b, "http://a/b/"},
        {"../", b, "http://a/b/"},
        {"../g", b, "http://a/b/g"},
        {"../..", b, "http://a/"},
        {"../../", b, "http://a/"},
        {"../../g", b, "http://a/g"},
        // abnormal
        {"../../../g", b, "http://a/g"},
        {"../../../../g", b, "http://a/g"},
        {"/./g", b, "http://a/g"},
        {"/../g", b, "http://a/g"},
        {"g.", b, "http://a/b/c/g."},
        {".g", b, "http://a/b/c/.g"},
        {"g..", b, "http://a/b/c/g.."},
        {"..g", b, "http://a/b/c/..g"},
        {"./../g", b, "http://a/b/g"},
        {"./g/.", b, "http://a/b/c/g/"},
        {"g/./h", b, "http://a/b/c/g/h"},
        {"g/../h", b, "http://a/b/c/h"},
        {"g;x=1/./y", b, "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", b, "http://a/b/c/y"},
        {"g?y/./x", b, "http://a/b/c/g?y/./x"},
        {"g?y/../x", b, "http://a/b/c/g?y/../x"},
        {"g#s/./x", b, "http://a/b/c/g#s/./x"},
        {"g#s/../x", b, "http://a/b/c/g#s/../x"},
        {"http:g", b, "http:g"}, // a strict parser: the scheme makes it absolute
    });
}

TEST(URLTextTest, ResolveURLOnPagesOfRealSites)
{
    const char* page = "http://host/a/b/p.html";
    ExpectResolved({
        {"x.html", page, "http://host/a/b/x.html"},
        {"/x.html", page, "http://host/x.html"},
        {"//cdn/x.js", page, "http://cdn/x.js"},
        {"../x.html", page, "http://host/a/x.html"},
        {"../../x.html", page, "http://host/x.html"},
        {"?page=2", page, "http://host/a/b/p.html?page=2"},
        {"#top", page, "http://host/a/b/p.html#top"},
        {"./x.html", page, "http://host/a/b/x.html"},
        {"HTTP://other/", page, "HTTP://other/"},
        {"mailto:someone@host.com", page, "mailto:someone@host.com"},
        {"javascript:go()", page, "javascript:go()"},
        {"p.php?u=http://other", page, "http://host/a/b/p.php?u=http://other"},
        {"/x.html?a=b:c", page, "http://host/x.html?a=b:c"},
        {"a/b:c", page, "http://host/a/b/a/b:c"}, // a colon after a '/' is no scheme
        {"../x:y", page, "http://host/a/x:y"},
        {"1x:y", page, "http://host/a/b/1x:y"}, // a scheme starts with a letter
        {"http://other/a/./b/../c?x/../y#f", page, "http://other/a/c?x/../y#f"},
        {"x y/%41.html", page, "http://host/a/b/x y/%41.html"}, // bytes as they stand
        {"X.HTML", page, "http://host/a/b/X.HTML"},
        {"x.html", "http://host", "http://host/x.html"},
        {"/x.html", "http://host", "http://host/x.html"},
        {"y", "HTTP://host/d/", "http://host/d/y"},
        {"y", "http://h/", "http://h/y"},
        {"q.html", "http://host/a/p.php?x=/y/z", "http://host/a/q.html"},
        {"y.html", "http://host/dir/", "http://host/dir/y.html"},
        {"y.html", "http://host/dir", "http://host/y.html"},
        {"y.html", "https://host/a/p.html", "https://host/a/y.html"},
        {"//cdn/x.js", "https://host/a/p.html", "https://cdn/x.js"},
        {"../y", "https://host/a/p.html", "https://host/y"},
        {"../p1.html", "http://host/index.html", "http://host/p1.html"},
        {"../../p1.html", "http://host", "http://host/p1.html"},
        {"x.html", "http://host:8080/a/p.html#frag", "http://host:8080/a/x.html"},
    });
}

TEST(URLTextTest, StripTagsDropsEverythingFromLessThanToGreaterThan)
{
    // A '<' that is never closed drops the rest of the text, a '>' outside a tag is kept, and a
    // second '<' inside a tag does not nest: in "<<x>y" the first '>' ends it.
    const TextCase cases[] = {
        {"a<b>c", "ac"}, {"a>b", "a>b"},    {"a<b", "a"}, {"<<x>y", "y"},
        {"x<>y", "xy"},  {"a<b>c<d", "ac"}, {"", ""},     {"One <b>two</b>", "One two"},
    };
    for (const TextCase& c : cases) {
        std::string text = c.input;
        StripTags(text);
        EXPECT_EQ(text, c.expected) << c.input;
    }
}

TEST(URLTextTest, IsEmailChar)
{
    for (const char c : std::string("azAZ09_-.@~/"))
        EXPECT_TRUE(IsEmailChar(c)) << c;
    // The count is the 12 bytes of the literal without its terminator. Bytes from 0x80 up are
    // negative where char is signed, so a range test or table lookup must allow for that. The
    // message prints numbers because these bytes may not be printable.
    for (const char c : std::string(" +?#:%\"'\x7f\x80\xe9\xff", 12))
        EXPECT_FALSE(IsEmailChar(c)) << int(c);
}

TEST(URLTextTest, IsEmailAddress)
{
    struct Case {
        std::string text;
        bool expected;
    };
    // Lengths from 7 to 50 pass, both ends included. '/' and '~' pass IsEmailChar yet are refused
    // before the '@'; a single '/' is accepted after it. Six digits pass and seven do not. The
    // character check stops at '?', but the searches for "//" and a second '@' cover the whole
    // text.
    const Case cases[] = {
        {"a@b.com", true},  // exactly 7 characters
        {"a@b.co", false},  // 6
        {"AB@CD.EF", true}, // tested in lower case
        {"@ab.com", false}, // nothing before the '@'
        {"a@b@c.de", false},
        {"ab.c@def", false}, // no dot after the '@'
        {"ab@cdefg", false},
        {"a/b@c.de", false},
        {"a~b@c.de", false},
        {"ab@c/d.ef", true},
        {"ab@c//d.ef", false},
        {"ab@cd.ef?//", false}, // "//" anywhere, query included
        {"ab@cd.ef?@", false},  // a second '@' anywhere
        {"123456@b.cd", true},
        {"1234567@b.cd", false},
        {"ab@c.d?1234567", true}, // digits after the '?' are not counted
        {"ab@cd.ef?x y", true},   // nothing after a '?' is examined
        {"ab cd@ef.gh", false},
        {"ab\xe9@cd.ef", false},
        {std::string(41, 'a') + "@bcdef.gh", true},  // 50
        {std::string(42, 'a') + "@bcdef.gh", false}, // 51
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEmailAddress(c.text), c.expected) << c.text;
}

TEST(URLTextTest, StripFragmentGetHostPrefixAndSameURL)
{
    // The cut is at the first '#', even when a '?' or another '#' follows it.
    const TextCase fragments[] = {
        {"http://host/p#top", "http://host/p"},   {"http://host/p?a=1#top", "http://host/p?a=1"},
        {"http://host/p#a?b#c", "http://host/p"}, {"http://host/p#a#b", "http://host/p"},
        {"http://host/p", "http://host/p"},       {"#", ""},
    };
    for (const TextCase& c : fragments)
        EXPECT_EQ(StripFragment(c.input), c.expected) << c.input;

    const TextCase prefixes[] = {
        {"http://host:81/x", "http://host:81"}, {"host/x", "host/x"},           {"http://host?q=1", "http://host?q=1"},
        {"http://host/", "http://host"},        {"https://h/a/b", "https://h"}, {"", ""},
    };
    for (const TextCase& c : prefixes)
        EXPECT_EQ(GetHostPrefix(c.input), c.expected) << c.input;

    // Letter case is ignored in the path as well as the host, but a final slash makes a different
    // URL.
    EXPECT_TRUE(SameURL("http://Host/P", "HTTP://host/p"));
    EXPECT_TRUE(SameURL("", ""));
    EXPECT_FALSE(SameURL("http://host/p", "http://host/p/"));
    EXPECT_FALSE(SameURL("http://host/p", "http://host/q"));
}

TEST(URLTextTest, SplitDelimited)
{
    struct Case {
        std::string text;
        char delimiter;
        std::vector<std::string> fields;
    };
    // Quotes count only at the start of a field, after padding: in a"b;c"d they are plain text and
    // the delimiter between them does not split. Padding, including the '\r' of a line end, is
    // trimmed outside quotes and kept inside. Doubled quotes are not reduced to one. A final
    // delimiter adds an empty last field.
    const Case cases[] = {
        {"a;b;c", ';', {"a", "b", "c"}},
        {"a;b;", ';', {"a", "b", ""}},
        {"\"x;y\";z", ';', {"x;y", "z"}},
        {"x;\"y", ';', {"x"}}, // ends inside quotes: the last field is dropped
        {"\"a\"\"b\";c", ';', {"a\"\"b", "c"}},
        {" a ; b ", ';', {"a", "b"}},
        {";", ';', {"", ""}},
        {"\"\"", ';', {""}},
        {"a\"b;c\"d;e", ';', {"a\"b;c\"d", "e"}},
        {"  \"q\"  ;x", ';', {"q", "x"}},
        {"\" a \"", ';', {" a "}},
        {"a;\"b\nc\";d", ';', {"a"}}, // the line feed ends the quotes, the next quote opens new ones
        {"one\r\ntwo\r\n", '\n', {"one", "two", ""}},
        {"\"a\nb", '\n', {"a", "b"}},
        {"\r\n\r\n", '\n', {"", "", ""}},
    };
    for (const Case& c : cases) {
        // The old entry proves that the vector is emptied first and not appended to.
        std::vector<std::string> fields{"stale"};
        EXPECT_EQ(SplitDelimited(fields, c.text, c.delimiter), int(c.fields.size())) << c.text;
        EXPECT_EQ(fields, c.fields) << c.text;
    }
    // Empty text gives no field at all, whereas a lone pair of quotes gives one empty field.
    std::vector<std::string> fields{"stale"};
    EXPECT_EQ(SplitDelimited(fields, "", ';'), 0);
    EXPECT_TRUE(fields.empty());
}

TEST(URLTextTest, ReplaceAllIsOnePassLeftToRight)
{
    // Matches at 0 and 2 give "aa" and a count of 2; scanning the result again would shrink it to
    // "a". An empty search text must return 0, since it would match at every position.
    std::string text = "aaaa";
    EXPECT_EQ(ReplaceAll(text, "aa", "a"), 2);
    EXPECT_EQ(text, "aa");
    text = "x";
    EXPECT_EQ(ReplaceAll(text, "", "y"), 0);
    EXPECT_EQ(text, "x");
}

} // namespace
