#include "engine/RobotsTxt.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

struct PathCase {
    const char* agent; // the crawler's product token
    const char* path;
    bool allowed;
};

void ExpectPaths(std::string_view body, std::initializer_list<PathCase> cases)
{
    for (const PathCase& c : cases)
        EXPECT_EQ(RobotsTxt::Parse(body, c.agent).IsAllowed(c.path), c.allowed) << c.agent << " " << c.path;
}

} // namespace

// The example file of the protocol's examples section: a "*" group, a group of its own, one group
// for two crawlers and an empty group at the end.
TEST(RobotsTxtTest, GroupsOfTheSimpleExample)
{
    const char* body = "User-Agent: *\n"
                       "Disallow: *.gif$\n"
                       "Disallow: /example/\n"
                       "Allow: /publications/\n"
                       "\n"
                       "User-Agent: foobot\n"
                       "Disallow:/\n"
                       "Allow:/example/page.html\n"
                       "Allow:/example/allowed.gif\n"
                       "\n"
                       "User-Agent: barbot\n"
                       "User-Agent: bazbot\n"
                       "Disallow: /example/page.html\n"
                       "\n"
                       "User-Agent: quxbot\n"
                       "\n"
                       "EOF\n";
    ExpectPaths(body, {
                          // The "*" group: no .gif anywhere, nothing under /example/.
                          {"otherbot", "/", true},
                          {"otherbot", "/publications/a.html", true},
                          {"otherbot", "/images/a.gif", false},
                          {"otherbot", "/images/a.gif?x=1", true}, // '$': the path must end there
                          {"otherbot", "/example/", false},
                          {"otherbot", "/example/page.html", false},
                          // foobot: only two paths.
                          {"foobot", "/", false},
                          {"foobot", "/publications/a.html", false},
                          {"foobot", "/example/page.html", true},
                          {"foobot", "/example/allowed.gif", true},
                          {"foobot", "/example/other.gif", false},
                          {"FooBot", "/example/page.html", true}, // the token is matched ignoring case
                                                                  // barbot and bazbot share one group.
                          {"barbot", "/example/page.html", false},
                          {"bazbot", "/example/page.html", false},
                          {"bazbot", "/example/other.html", true},
                          {"bazbot", "/images/a.gif", true}, // its own group, not "*"
                                                             // quxbot's group is empty: everything allowed.
                          {"quxbot", "/example/page.html", true},
                          {"quxbot", "/images/a.gif", true},
                      });
}

TEST(RobotsTxtTest, LongestMatchWinsAndAllowWinsTies)
{
    ExpectPaths("User-Agent: foobot\n"
                "Allow: /example/page/\n"
                "Disallow: /example/page/disallowed.gif\n",
                {
                    {"foobot", "/example/page/", true},
                    {"foobot", "/example/page/allowed.gif", true},
                    {"foobot", "/example/page/disallowed.gif", false},
                });
    ExpectPaths("user-agent: a\n"
                "disallow: /folder\n"
                "allow: /folder\n"
                "disallow: /x*z\n"
                "allow: /xy*\n",
                {
                    {"a", "/folder/page", true}, // equally long: Allow wins
                    {"a", "/xyz", true},
                    {"a", "/xaz", false},
                });
    // Order in the file does not matter, length does.
    ExpectPaths("user-agent: a\nallow: /p\ndisallow: /page\n", {{"a", "/page", false}, {"a", "/pa", true}});
}

// The rule a refusal is logged with: the one that decided, never merely the first that matches.
TEST(RobotsTxtTest, RefusingRuleIsTheDecidingDisallow)
{
    const RobotsTxt rules = RobotsTxt::Parse("user-agent: *\n"
                                             "disallow: /a\n"
                                             "disallow: /a/b*.html$\n"
                                             "allow: /a/open\n"
                                             "disallow: /a/open\n"
                                             "disallow: /%7Etilde\n",
                                             "Brenvale");
    const std::pair<const char*, const char*> cases[] = {
        {"/a/x.html", "Disallow: /a"},
        {"/a/b/c.html", "Disallow: /a/b*.html$"},
        {"/a/b/c.htm", "Disallow: /a"},
        {"/a/open/page", ""}, // an Allow as long as the Disallow
        {"/~tilde/x", "Disallow: /~tilde"},
        {"/b", ""},
        {"/robots.txt", ""},
    };
    for (const auto& [path, rule] : cases)
        EXPECT_EQ(rules.RefusingRule(path), rule) << path;
}

TEST(RobotsTxtTest, MatchingGroupsMergeAndTheOwnGroupBeatsStar)
{
    const char* body = "user-agent: ExampleBot\n"
                       "disallow: /foo\n"
                       "disallow: /bar\n"
                       "\n"
                       "user-agent: *\n"
                       "disallow: /\n"
                       "\n"
                       "user-agent: ExampleBot\n"
                       "disallow: /baz\n";
    ExpectPaths(body, {
                          {"ExampleBot", "/foo", false},
                          {"ExampleBot", "/bar/x", false},
                          {"ExampleBot", "/baz", false},
                          {"ExampleBot", "/other", true},
                          {"Brenvale", "/other", false},
                      });
    // "User-agent: ExampleBot/1.1" names the token ExampleBot; other records do not end a group.
    ExpectPaths("User-agent: Brenvale/0.1\nSitemap: http://x/s.xml\nDisallow: /private\n",
                {{"Brenvale", "/private/a", false}, {"Brenvale", "/public", true}, {"Brenvalex", "/private", true}});
    // Rules before any user-agent line, and files without groups, restrict nobody.
    ExpectPaths("Disallow: /\n", {{"Brenvale", "/a", true}});
    ExpectPaths("", {{"Brenvale", "/a", true}});
}

TEST(RobotsTxtTest, WildcardsEndAnchorsAndEscapes)
{
    struct MatchCase {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const MatchCase cases[] = {
        {"/", "/anything", true},
        {"/*", "/", true},
        {"/fish", "/fish.html", true},
        {"/fish", "/Fish.asp", false}, // letter case counts
        {"/fish/", "/fish", false},
        {"/*.php", "/folder/filename.php?parameters", true},
        {"/*.php$", "/folder/filename.php", true},
        {"/*.php$", "/filename.php?parameters", false},
        {"/*.php$", "/filename.php5", false},
        {"/fish*.php", "/fishheads/catfish.php?parameters", true},
        {"/this/*/exactly", "/this/a/b/exactly", true},
        {"/this/path/exactly$", "/this/path/exactly/", false},
        {"/a*b*c$", "/abcbc", true},
        {"/a*bc$", "/abcx", false},
        {"*.gif$", "/x/y.gif", true},
        {"/$", "/", true},
        {"/$", "/a", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(RobotsTxt::Matches(RobotsTxt::Normalize(c.pattern, true), RobotsTxt::Normalize(c.path, false)),
                  c.matches)
            << c.pattern << " on " << c.path;
    }

    // Percent-encoding: the same octets match whichever way they are written.
    ExpectPaths("user-agent: *\n"
                "disallow: /foo/bar?baz=quz\n"
                "disallow: /foo/bar/\xE3\x83\x84\n"
                "disallow: /path/file-with-a-%2A.html\n"
                "disallow: /path/foo-%24\n"
                "disallow: /%7Euser/\n"
                "disallow: /a%3cd\n"
                "disallow: /100%25/\n"
                "disallow: /50%off\n"
                "disallow: /%A4\n",
                {
                    {"x", "/foo/bar?baz=quz", false},
                    {"x", "/foo/bar/%E3%83%84", false},
                    {"x", "/foo/bar/%e3%83%84", false},
                    {"x", "/path/file-with-a-*.html", false},
                    {"x", "/path/file-with-a-x.html", true}, // an escaped star is no wildcard
                    {"x", "/path/foo-$", false},
                    {"x", "/~user/page", false},
                    {"x", "/a%3Cd", false},
                    // A '%' that begins no escape is the octet "%25" names.
                    {"x", "/100%/a", false},
                    {"x", "/50%25off", false},
                    {"x", "/%%414", true}, // '%', 'A', '4': not the octet 0xA4
                    {"x", "/foo/bar", true},
                });
    ExpectPaths("user-agent: *\ndisallow: /foo/bar/baz\n", {{"x", "/foo/bar/%62%61%7A", false}});
}

TEST(RobotsTxtTest, LinesCommentsAndOddForms)
{
    // CR, LF and CRLF line ends, a byte-order mark, comments, blanks around the colon, any key case.
    ExpectPaths("\xEF\xBB\xBFUSER-AGENT : brenvale # us\r\n"
                "# a comment on its own line\r"
                "DisAllow :   /a # not /a#\n"
                "allow /b\n"   // no colon: not a rule
                "Disallow:\n", // empty: disallows nothing
                {{"Brenvale", "/a", false}, {"Brenvale", "/b", true}, {"Brenvale", "/c", true}});
    // /robots.txt itself is always allowed, also when everything else is not.
    EXPECT_TRUE(RobotsTxt::Parse("user-agent: *\ndisallow: /\n", "Brenvale").IsAllowed("/robots.txt"));
    EXPECT_FALSE(RobotsTxt::DisallowAll().IsAllowed("/"));
    EXPECT_TRUE(RobotsTxt::DisallowAll().IsAllowed("/robots.txt"));
    EXPECT_TRUE(RobotsTxt::AllowAll().IsAllowed("/anything"));
}

TEST(RobotsTxtTest, CrawlDelayOfTheChosenGroup)
{
    const char* body = "user-agent: *\ncrawl-delay: 7\n\nuser-agent: brenvale\ncrawl-delay: 0.5\ndisallow: /x\n";
    EXPECT_EQ(RobotsTxt::Parse(body, "Brenvale").CrawlDelayMs(), 500);
    EXPECT_EQ(RobotsTxt::Parse(body, "Other").CrawlDelayMs(), 7000);
    EXPECT_EQ(RobotsTxt::Parse("user-agent: *\ncrawl-delay: 86400\n", "x").CrawlDelayMs(), 600000);
    EXPECT_EQ(RobotsTxt::Parse("user-agent: *\ncrawl-delay: soon\n", "x").CrawlDelayMs(), std::nullopt);
    EXPECT_EQ(RobotsTxt::Parse("user-agent: *\ncrawl-delay: -1\n", "x").CrawlDelayMs(), std::nullopt);
    EXPECT_EQ(RobotsTxt::Parse("user-agent: *\ndisallow: /\n", "x").CrawlDelayMs(), std::nullopt);
}
