#include "engine/DownloadFilterLists.h"
#include "TestSupport.h"
#include "engine/CPageParser.h"
#include "platform/ListFilePaths.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

// The parser keeps its filter while the lists stay the same: every configuration decides as its
// own lists say, whatever came before it.
TEST(DownloadFilterListsTest, ReconfiguringTheParserFollowsTheNewestLists)
{
    struct Step {
        const char* include;
        const char* exclude;
        int32_t mask;
        bool https;
        bool acceptsPage;   // http://host.com/a.html
        bool acceptsGif;    // http://host.com/a.gif
        bool acceptsSecure; // https://host.com/a.html
    };
    const Step steps[] = {
        {"", "", CPageParser::InitialMask, false, true, true, true},
        {"", ".gif", CPageParser::InitialMask, false, true, false, true},
        {"", ".GIF", CPageParser::CrawlMask, false, true, false, true}, // the same list, only the mask changes
        {"other.org", ".gif", CPageParser::CrawlMask, false, false, false, false},
        {"", "", CPageParser::CrawlMask, false, true, true, true},
        {"", "a.", CPageParser::InitialMask, false, false, false, false},
        {"http:", "", CPageParser::CrawlMask, false, true, true, false},
        {"http:", "", CPageParser::CrawlMask, true, true, true, true}, // only https changes
        {"http:", "", CPageParser::CrawlMask, false, true, true, false},
    };
    CPageParser parser;
    for (const Step& step : steps) {
        parser.Configure(step.include, "", step.exclude, step.mask, step.https);
        const std::string named = std::string("include '") + step.include + "', exclude '" + step.exclude + "'" +
                                  (step.https ? ", https" : "");
        EXPECT_EQ(parser.GetConfiguration().ExtractionMask, step.mask) << named;
        EXPECT_EQ(parser.AcceptLink("http://host.com/a.html"), step.acceptsPage) << named;
        EXPECT_EQ(parser.AcceptLink("http://host.com/a.gif"), step.acceptsGif) << named;
        EXPECT_EQ(parser.AcceptLink("https://host.com/a.html"), step.acceptsSecure) << named;
    }
}

TEST(DownloadFilterListsTest, AddDefaultsAppendsAfterTrimmedTexts)
{
    const std::string excludeDefaults = "googleadservices.com\r\ncache\r\nrelated\r\nanswers.com\r\njavascript\r\n"
                                        "doubleclick\r\n.jpg\r\n.gif\r\ndictionary.com\r\noutput=gplain\r\nai=";
    std::string include;
    std::string exclude;
    AddFilterDefaults(include, exclude);
    EXPECT_EQ(include, "http:\r\nhttps:\r\n");
    EXPECT_EQ(exclude, excludeDefaults);

    include = "mine \r\n\r\n";
    exclude = "  old\t";
    AddFilterDefaults(include, exclude);
    EXPECT_EQ(include, "mine\r\nhttp:\r\nhttps:\r\n");
    EXPECT_EQ(exclude, "  old\r\n" + excludeDefaults);

    // Pressed twice: the defaults twice, which changes nothing in the test.
    AddFilterDefaults(include, exclude);
    EXPECT_EQ(include, "mine\r\nhttp:\r\nhttps:\r\nhttp:\r\nhttps:\r\n");
    EXPECT_EQ(exclude, "  old\r\n" + excludeDefaults + "\r\n" + excludeDefaults);
}

TEST(DownloadFilterListsTest, ReadingMissingPresentAndUnreadableFiles)
{
    TempFolder folder;
    const ListFilePaths lists = ListFilePaths::In(folder.Path());
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    EXPECT_EQ(ReadFilterList(lists.inclListPath, prompter), "");
    EXPECT_TRUE(prompter.Questions().empty());

    folder.Write("InclURLList.txt", "one\r\ntwo");
    EXPECT_EQ(ReadFilterList(lists.inclListPath, prompter), "one\r\ntwo");

    // A folder in the file's place exists but cannot be read, also for root.
    QDir().mkpath(QString::fromStdString(lists.exclListPath));
    EXPECT_EQ(ReadFilterList(lists.exclListPath, prompter), "");
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].buttons, PromptButtons::RetryCancel);
    EXPECT_NE(prompter.Questions()[0].text.find("ExclURLList.txt"), std::string::npos);
}

TEST(DownloadFilterListsTest, WritingTrimsAndWritesEmptyTexts)
{
    TempFolder folder;
    const ListFilePaths lists = ListFilePaths::In(folder.Path());
    folder.Write("ExclURLList.txt", "old");
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    EXPECT_TRUE(WriteFilterLists("\r\n http:\r\nfoo bar\r\n", " \r\n", lists, prompter));
    EXPECT_EQ(folder.Read("InclURLList.txt"), "http:\r\nfoo bar");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(lists.exclListPath)));
    EXPECT_EQ(folder.Read("ExclURLList.txt"), "");

    const ListFilePaths missing = ListFilePaths::In(folder.Path() + "gone/");
    EXPECT_FALSE(WriteFilterLists("a", "b", missing, prompter));
    EXPECT_EQ(prompter.Questions().size(), 2u);
}

TEST(DownloadFilterListsTest, ParserConfiguredFromTheListFiles)
{
    TempFolder folder;
    folder.Write("InclURLList.txt", "HTTP:\r\n");
    folder.Write("ExclURLList.txt", "Cache\r\n.GIF");
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    CPageParser parser;
    ConfigureParserFromListFiles(parser, ListFilePaths::In(folder.Path()), prompter, CPageParser::CrawlMask, false);

    const CPageParser::Configuration& configuration = parser.GetConfiguration();
    EXPECT_EQ(configuration.IncludeText, "http:\r\n");
    EXPECT_EQ(configuration.SkipText, SkipRulesText());
    EXPECT_EQ(configuration.ExcludeText, "cache\r\n.gif");
    EXPECT_EQ(configuration.ExtractionMask, 50);
    EXPECT_TRUE(parser.AcceptLink("http://host.com/a.html"));
    EXPECT_FALSE(parser.AcceptLink("http://host.com/a.gif"));
    EXPECT_FALSE(parser.AcceptLink("http://www.google.com/search?q=x"));
    EXPECT_TRUE(prompter.Questions().empty());
}

} // namespace
