#include "CrawlFixture.h"

#include "engine/PoliteSettings.h"
#include "platform/Settings.h"

#include "engine/CMultiHttpThread.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using CrawlControllerSettingsTest = CrawlFixture;

// What the settings sheet's OK hands the running program is what a new program would read.
TEST_F(CrawlControllerSettingsTest, TheSettingsSheetAppliesWhatStartUpReads)
{
    CreateController(1);

    files.settings.Set(Settings::NumPages, 3);
    files.settings.Set(Settings::UsePreconfigProxy, 0);
    files.settings.Set(Settings::ProxyServer, std::string("proxy.example:3128"));
    files.settings.Set(Settings::AllowHTTPS, 1);
    files.settings.Set(Settings::FetchTimeLimit, 45);
    files.settings.Set(Settings::RespectRobots, 1);
    files.settings.Set(Settings::HostDelayMs, 250);
    files.settings.Set(Settings::IdentifyAsBrenvale, 1);
    files.settings.Set(Settings::AskCompressed, 0);
    files.folder.Write("InclURLList.txt", "http://Wanted/\r\n");
    files.folder.Write("ExclURLList.txt", "http://Unwanted/\r\n");
    const CPageParser::Configuration parserBefore = controller->Parser().GetConfiguration();
    controller->ReloadSettings();

    // A second program on the same settings, for comparison.
    CCrawlController fresh(document, host, files.prompter, files.settings, ListFilePaths::In(files.folder.Path()));
    fresh.SetUp(loop);
    for (const CCrawlController* applied : {controller.get(), &fresh}) {
        const FetchSettings& download = applied->AppliedSettings().fetch;
        EXPECT_EQ(applied->AppliedSettings().pagesPerDomain, 3);
        EXPECT_FALSE(download.useSystemProxy);
        EXPECT_EQ(download.proxyHost, "proxy.example");
        EXPECT_EQ(download.proxyPort, 3128);
        EXPECT_TRUE(download.allowHttps);
        EXPECT_EQ(download.fetchTimeLimit, 45000);
        EXPECT_TRUE(download.politeness.respectRobots);
        EXPECT_EQ(download.politeness.hostDelayMs, 250);
        EXPECT_TRUE(download.userAgent.starts_with("Brenvale/")) << download.userAgent;
        EXPECT_FALSE(download.compressed);
    }
    // The lists are read again; the skip rules and the extraction mask are kept.
    const CPageParser::Configuration parser = controller->Parser().GetConfiguration();
    EXPECT_NE(parser.IncludeText.find("http://wanted/"), std::string::npos) << parser.IncludeText;
    EXPECT_NE(parser.ExcludeText.find("http://unwanted/"), std::string::npos) << parser.ExcludeText;
    EXPECT_EQ(parser.SkipText, parserBefore.SkipText);
    EXPECT_EQ(parser.ExtractionMask, parserBefore.ExtractionMask);

    // Back to the system's connection: no named proxy is left behind.
    files.settings.Set(Settings::UsePreconfigProxy, 1);
    controller->ReloadSettings();
    EXPECT_TRUE(controller->AppliedSettings().fetch.useSystemProxy);
    EXPECT_EQ(controller->AppliedSettings().fetch.proxyHost, "");
}

// One apply hands the pool every new value at once: the next crawl fetches with them, and the
// rebuilt downloaders still report to the controller.
TEST_F(CrawlControllerSettingsTest, OneApplyReachesTheNextCrawl)
{
    // "/a" is answered only once "/b" has been asked for: two downloaders fetch them side by side,
    // on two connections, where one downloader keeps one.
    TestSite::Page a{"<title>A</title>"};
    a.answerAfter = "/b";
    site.Add("/", "<a href=\"a\">a</a><a href=\"b\">b</a>");
    site.Add("/a", a);
    site.Add("/b", "<title>B</title>");
    CreateController(1);
    CrawlSettings settings = controller->AppliedSettings();
    settings.poolSize = 2;
    settings.fetch.userAgent = "AppliedAgent/1.0";
    settings.fetch.compressed = false;
    controller->ApplySettings(settings);
    EXPECT_EQ(controller->AppliedSettings(), settings);

    NewSearch("/");
    ASSERT_TRUE(Crawl());
    const std::vector<LocalHttpServer::Request> requests = site.server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    std::set<int> connections;
    for (const LocalHttpServer::Request& request : requests) {
        SCOPED_TRACE(request.path);
        EXPECT_EQ(request.userAgent, "AppliedAgent/1.0");
        EXPECT_EQ(request.acceptEncoding, "");
        connections.insert(request.remotePort);
    }
    EXPECT_EQ(connections.size(), 2u);
    EXPECT_EQ(Records().size(), 3u);
}

} // namespace
