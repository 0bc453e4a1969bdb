#include "LiteralDownloadFilter.h"
#include "SamplePages.h"
#include "engine/CDownloadFilter.h"
#include "engine/DownloadFilterLists.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace
{

struct FilterCase {
    const char* link;
    bool accepted;
    const char* reason;
};

void ExpectVerdicts(const CDownloadFilter& filter, std::initializer_list<FilterCase> cases)
{
    for (const FilterCase& c : cases) {
        const LinkVerdict verdict = filter.Explain(c.link);
        EXPECT_EQ(verdict.accepted, c.accepted) << c.link;
        EXPECT_EQ(verdict.Reason(), c.reason) << c.link;
        EXPECT_EQ(filter.AcceptLink(c.link), c.accepted) << c.link;
    }
}

std::unique_ptr<CDownloadFilter> DefaultFilter()
{
    std::string include;
    std::string exclude;
    AddFilterDefaults(include, exclude);
    auto filter = std::make_unique<CDownloadFilter>();
    filter->Configure(include, SkipRulesText(), exclude);
    return filter;
}

TEST(DownloadFilterTest, DefaultListsAndSearchServiceRules)
{
    ExpectVerdicts(*DefaultFilter(),
                   {
                       {"http://host.com/page.html", true, "accepted: include entry \"http:\""},
                       {"HTTP://HOST.COM/X", true, "accepted: include entry \"http:\""},
                       {"ftp://host.com/file", false, "rejected: contains no include entry"},
                       {"mailto:someone@host.com", true, "accepted: valid e-mail address after \"mailto:\""},
                       {"mailto:x@y.z", false, "rejected: no valid e-mail address after \"mailto:\""},
                       {"http://host.com/?u=mailto:ab@cd.ef", true, "accepted: valid e-mail address after \"mailto:\""},
                       {"http://host.com/a?x=a;b", false, "rejected: contains ';'"},
                       {"http://host.com/a,b;c", false, "rejected: contains ','"},
                       {"http://host.com/it's", false, "rejected: contains '''"},
                       {"http://host.com/\"q\"", false, "rejected: contains '\"'"},
                       {"mailto:a,b@c.de", false, "rejected: contains ','"},
                       {"http://intranet/x", false, "rejected: no '.' after the first ':'"},
                       {"host.com/x", false, "rejected: no ':'"},
                       {"http://www.google.com/search?q=x", false,
                        "rejected: matches none of the patterns of skip rule \"google.com\""},
                       {"http://www.google.com/search?q=x&start=10", true, "accepted: include entry \"http:\""},
                       {"http://groups.google.com/groups?selm=abc@host.com", true, "accepted: include entry \"http:\""},
                       {"http://groups.google.com/groups?q=x@y", false,
                        "rejected: matches none of the patterns of skip rule \"google.com\""},
                       {"http://groups.google.com/browse_thread/x", true, "accepted: include entry \"http:\""},
                       {"http://directory.google.com/Top/", true, "accepted: include entry \"http:\""},
                       {"http://search.yahoo.com/search?p=x&b=11", true, "accepted: include entry \"http:\""},
                       {"http://search.yahoo.com/search?p=x", false,
                        "rejected: matches none of the patterns of skip rule \"yahoo.com\""},
                       {"http://host.com/related-topics.html", false, "rejected: exclude entry \"related\""},
                       {"http://host.com/IMG.JPG", false, "rejected: exclude entry \".jpg\""},
                       {"http://www.google.com/search?q=cache:x&start=10", false, "rejected: exclude entry \"cache\""},
                   });
}

TEST(DownloadFilterTest, IncludeListEdgeCases)
{
    CDownloadFilter filter;
    filter.Configure("", "", "");
    ExpectVerdicts(filter, {{"ftp://host.com/file", true, "accepted: no rule rejected it"}});

    // A list of empty entries is still a list: nothing can match it.
    filter.Configure("\r\n\r\n", "", "");
    ExpectVerdicts(filter, {{"http://host.com/", false, "rejected: contains no include entry"}});

    filter.Configure("Host.COM\r\n\r\n", "", "\r\n.JPG\r\n");
    ExpectVerdicts(filter, {
                               {"http://host.com/a.html", true, "accepted: include entry \"host.com\""},
                               {"http://other.org/a.html", false, "rejected: contains no include entry"},
                               {"http://host.com/a.jpg", false, "rejected: exclude entry \".jpg\""},
                           });
}

TEST(DownloadFilterTest, SkipRulesShareOneMatchedFlag)
{
    CDownloadFilter filter;
    // The flag set by a starred pattern of one rule is not reset for the next rule, and a later
    // starred pattern of the same rule overrides an earlier one.
    filter.Configure("", "a.com:x*y;b.com:zzz;g.com:p*q,r*s;e.com:*", "");
    ExpectVerdicts(filter,
                   {
                       {"http://a.com/b.com/xy", true, "accepted: no rule rejected it"},
                       {"http://c.b.com/", false, "rejected: matches none of the patterns of skip rule \"b.com\""},
                       {"http://g.com/pq", false, "rejected: matches none of the patterns of skip rule \"g.com\""},
                       {"http://g.com/rs", true, "accepted: no rule rejected it"},
                       {"http://e.com/", true, "accepted: no rule rejected it"}, // empty pieces are present
                   });
}

// While https pages are fetched, "http:" in the include list stands for the web: https links pass
// it. A text that occurs is still named first, and the other rules still apply.
TEST(DownloadFilterTest, TheHttpEntryAdmitsHttpsLinksWhileHttpsPagesAreOn)
{
    constexpr const char* byScheme =
        "accepted: include entry \"http:\" admits https links while \"Fetch https pages\" is on";
    const struct {
        const char* include;
        bool https;
        const char* link;
        bool accepted;
        const char* reason;
    } cases[] = {
        {"http:", false, "https://host.com/a.html", false, "rejected: contains no include entry"},
        {"http:", true, "https://host.com/a.html", true, byScheme},
        {"http:", true, "HTTPS://HOST.COM/A.HTML", true, byScheme},
        {"x.org\r\nHTTP://", true, "https://host.com/", true,
         "accepted: include entry \"http://\" admits https links while \"Fetch https pages\" is on"},
        {"http:", true, "http://host.com/a.html", true, "accepted: include entry \"http:\""},
        {"http:", true, "https://host.com/?u=http://x.org/", true, "accepted: include entry \"http:\""},
        {"http:\r\nhost.com", true, "https://host.com/", true, "accepted: include entry \"host.com\""},
        // The scheme, not a text inside the link; and only an entry that is the scheme.
        {"http:", true, "ftp://host.com/https://x.org/", false, "rejected: contains no include entry"},
        {"http:x", true, "https://host.com/", false, "rejected: contains no include entry"},
        {"https:", false, "https://host.com/", true, "accepted: include entry \"https:\""},
        {"http:", true, "https://host.com/a.jpg", false, "rejected: exclude entry \".jpg\""},
        {"http:", true, "https://www.google.com/search?q=x", false,
         "rejected: matches none of the patterns of skip rule \"google.com\""},
    };
    for (const auto& c : cases) {
        CDownloadFilter filter;
        filter.Configure(c.include, SkipRulesText(), ".jpg", c.https);
        SCOPED_TRACE(std::string(c.include) + (c.https ? ", https on" : ", https off"));
        ExpectVerdicts(filter, {{c.link, c.accepted, c.reason}});
    }
}

void ExpectSameVerdict(const CDownloadFilter& filter, const literal::DownloadFilter& expected, const std::string& link,
                       const std::string& lists)
{
    const LinkVerdict want = expected.Explain(link);
    const LinkVerdict got = filter.Explain(link);
    ASSERT_EQ(got.accepted, want.accepted) << link << " with " << lists;
    ASSERT_EQ(got.rule, want.rule) << link << " with " << lists;
    ASSERT_EQ(got.detail, want.detail) << link << " with " << lists;
    ASSERT_EQ(filter.AcceptLink(link), want.accepted) << link << " with " << lists;
}

// Entries that overlap, nest, repeat and share their ends with host texts and pieces: the cases a
// one-pass search over all entries could get wrong.
TEST(DownloadFilterTest, DecidesAsTheLiteralRulesOnTrickyLists)
{
    const struct {
        const char* include;
        const char* skip;
        const char* exclude;
    } lists[] = {
        {"", "", "abc\r\nbc\r\nc\r\nb"},
        {"", "", "c\r\nbc\r\nabc"},
        {"", "", "bcd\r\nabcde\r\nx\r\nBCD"},
        {"http:\r\nhttp", "", "http:\r\ncache\r\nCache\r\n.jpg"},
        {"a\r\nhttp://\r\nhttp:", "", "cache"},
        {"\r\n\r\n", "", ""},
        {"\r\nab", "", "\r\nb\r\n"},
        {"", "a.com:x*y;b.com:zzz;g.com:p*q,r*s;e.com:*", ""},
        {"", "com:com;a.com:a.com*x,;:q;z", "com\r\na.com"},
        {"a.com\r\nx", "a.com:&start=,a*b*c;b.com:&b=", "a*b\r\n&b=\r\nstart"},
        {"\xc3\xa9", "\xc3\xa9.com:\xc3\xa9", "\xc3"},
    };
    const char* links[] = {
        "http://abc.org/",      "http://xbcx.org/",       "http://C.org/",
        "http://ABCDE.org/bcd", "http://host.org/a.jpg",  "HTTP://HOST.ORG/CACHE",
        "ftp://host.org/",      "http://a.com/xy",        "http://c.b.com/",
        "http://g.com/pq",      "http://g.com/rs",        "http://e.com/",
        "http://a.com/b/c",     "http://a.com/?&start=1", "http://b.com/?&b=2",
        "http://x.org/a*b",     "http://\xc3\xa9.com/",   "http://\xc3\xa9.com/\xc3\xa9",
        "http://q.org/:q",      "http://z.org/",          "https://a.org/",
        "HTTPS://b.com/cache",
    };
    for (const auto& l : lists) {
        for (const bool https : {false, true}) {
            CDownloadFilter filter;
            filter.Configure(l.include, l.skip, l.exclude, https);
            const literal::DownloadFilter expected(l.include, l.skip, l.exclude, https);
            const std::string named =
                std::string(l.include) + " | " + l.skip + " | " + l.exclude + (https ? " | https" : "");
            for (const char* link : links)
                ExpectSameVerdict(filter, expected, link, named);
        }
    }
}

// Random lists and links built from the pieces the rules look at, compared with the literal
// reading: the verdict, the rule and the entry it names.
TEST(DownloadFilterTest, DecidesAsTheLiteralRulesOnRandomListsAndLinks)
{
    const std::vector<std::string> linkTokens = {
        "http://",
        "HTTP://",
        "https://",
        "ftp://",
        "www.",
        "google.com",
        "yahoo.com",
        "/",
        ".",
        "a",
        "b",
        "ab",
        "B",
        "c",
        "?",
        "&start=",
        "selm=",
        "@",
        "&b=",
        "mailto:",
        "MailTo:",
        "xy@host.org",
        ",",
        ";",
        "'",
        "\"",
        ":",
        "cache",
        "browse_thread",
        "directory.",
        "*",
        "\xc3\xa9",
        "x",
        "related",
        ".JPG",
        "1234567",
    };
    const std::vector<std::string> entryTokens = {
        "a", "b", "c", "ab", "B", ".", "/", ":", "http:", "google", ".com", "x", "\xc3\xa9", "*", "cache", "jpg",
    };
    std::mt19937 random(20261215);
    const auto pick = [&](const std::vector<std::string>& tokens) {
        return tokens[std::uniform_int_distribution<std::size_t>(0, tokens.size() - 1)(random)];
    };
    const auto count = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    const auto entry = [&] {
        std::string text;
        for (int n = count(3); n > 0; --n)
            text += pick(entryTokens);
        return text;
    };
    const auto list = [&](char separator, int most) {
        std::string text;
        for (int n = count(most); n > 0; --n)
            text += entry() + (separator == '\n' ? "\r\n" : std::string(1, separator));
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        const std::string include = count(2) == 0 ? list('\n', 4) : std::string();
        std::string skip = count(3) == 0 ? SkipRulesText() : std::string();
        for (int n = count(3); n > 0; --n) {
            skip += entry() + ":" + entry();
            for (int p = count(3); p > 0; --p)
                skip += "," + entry() + (count(1) ? "*" + entry() : std::string());
            skip += ";";
        }
        const std::string exclude = list('\n', 12);
        const bool https = count(1) == 1;
        CDownloadFilter filter;
        filter.Configure(include, skip, exclude, https);
        const literal::DownloadFilter expected(include, skip, exclude, https);
        const std::string named = include + " | " + skip + " | " + exclude + (https ? " | https" : "");
        for (int i = 0; i < 200; ++i) {
            std::string link;
            for (int n = count(10); n > 0; --n)
                link += pick(linkTokens);
            ExpectSameVerdict(filter, expected, link, named);
        }
    }
}

// With a list of 200,000 entries every link used to be compared with every entry.
TEST(DownloadFilterTest, ALongExcludeListCostsNoMorePerLink)
{
    const std::string exclude = samples::LongExcludeList() + "ads.example.org";
    CDownloadFilter filter;
    filter.Configure("http:", SkipRulesText(), exclude);
    const literal::DownloadFilter expected("http:", SkipRulesText(), exclude);

    const auto start = std::chrono::steady_clock::now();
    int accepted = 0;
    for (int i = 0; i < 10000; ++i)
        accepted += filter.AcceptLink("http://host" + std::to_string(i) + ".org/page" + std::to_string(i) + ".html");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(accepted, 10000);
    // Compared one by one, these 10,000 links take about half a minute.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 3000);

    for (const char* link : {"http://ads199996.tracker-net.com/x", "http://cdn3.adserve.io/pixel?utm_campaign=c2",
                             "http://x.org/BANNER/5/?ads.example.org", "http://ads1.tracker-net.co/",
                             "http://x.org/?utm_campaign=c6&utm_campaign=c10"})
        ExpectSameVerdict(filter, expected, link, "200,000 entries");
}

} // namespace
