/*
 * Checks that filter lists prepared apart from a parser reach it at the right moment. Start takes
 * a configuration, Pending tells whether a build is outstanding, Next gives the configuration the
 * parser will end up with, and Finish puts it in place. Until Finish, the parser keeps its old
 * lists.
 */
#include "engine/BackgroundFilterBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One or two configurations started in turn on a parser configured with "old.html" excluded: whether
// a build is needed, and what the parser has before and after Finish.
TEST(BackgroundFilterBuildTest, TheParserGetsTheLastConfigurationStarted)
{
    struct Start {
        const char* exclude;
        int32_t mask;
    };
    const struct {
        const char* name;
        std::vector<Start> starts;
        bool pending;         // after the starts
        const char* excluded; // the link the parser's filter refuses after Finish
        int32_t mask;
    } cases[] = {
        {"the lists it has", {{"old.html", CPageParser::CrawlMask}}, false, "old.html", CPageParser::CrawlMask},
        {"new lists", {{"new.html", CPageParser::CrawlMask}}, true, "new.html", CPageParser::CrawlMask},
        {"new lists, then others",
         {{"new.html", CPageParser::CrawlMask}, {"other.html", CPageParser::InitialMask}},
         true,
         "other.html",
         CPageParser::InitialMask},
        {"new lists twice, another mask",
         {{"new.html", CPageParser::InitialMask}, {"new.html", CPageParser::CrawlMask}},
         true,
         "new.html",
         CPageParser::CrawlMask},
        {"new lists, then back to its own",
         {{"new.html", CPageParser::CrawlMask}, {"old.html", CPageParser::CrawlMask}},
         false,
         "old.html",
         CPageParser::CrawlMask},
    };
    for (const auto& c : cases) {
        CPageParser parser;
        // InitialMask differs from the mask in the first case, yet that case expects nothing
        // pending: another mask alone needs no build, but it must have arrived once Finish
        // returns.
        parser.Configure("http:", "", "old.html", CPageParser::InitialMask);
        BackgroundFilterBuild build;
        for (const Start& start : c.starts)
            build.Start(parser, CPageParser::MakeConfiguration("http:", "", start.exclude, start.mask, false));
        EXPECT_EQ(build.Pending(), c.pending) << c.name;
        // With nothing pending, Next answers with the parser's own lists, here "old.html".
        EXPECT_EQ(build.Next(parser).ExcludeText, c.excluded) << c.name;
        if (c.pending) {
            EXPECT_EQ(parser.GetConfiguration().ExcludeText, "old.html") << c.name;
        }
        build.Finish(parser);
        EXPECT_FALSE(build.Pending()) << c.name;
        EXPECT_EQ(parser.GetConfiguration().ExcludeText, c.excluded) << c.name;
        EXPECT_EQ(parser.GetConfiguration().ExtractionMask, c.mask) << c.name;
        // The include entry "http:" admits the three links, so a refusal can come just from the
        // exclude list. An entry left over from an earlier Start would show up as a second refused
        // page.
        for (const std::string page : {"old.html", "new.html", "other.html"})
            EXPECT_EQ(parser.AcceptLink("http://a.org/" + page), page != c.excluded) << c.name << " " << page;
    }
}

} // namespace
