#include "CrawlFixture.h"

#include "engine/PoliteSettings.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace
{

using CrawlControllerSettingsTest = CrawlFixture;

// What the settings sheet's OK hands the running program is what a new program would read.
TEST_F(CrawlControllerSettingsTest, TheSettingsSheetAppliesWhatStartUpReads)
{
    CreateController(1);
    const CDownloadSettings before = controller->DownloadSettings();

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
    controller->ApplySettings();

    // A second program on the same settings, for comparison.
    CCrawlController fresh(document, host, files.prompter, files.settings, ListFilePaths::In(files.folder.Path()));
    fresh.SetUp(loop);
    for (const CCrawlController* applied : {controller.get(), &fresh}) {
        const CDownloadSettings& download = applied->DownloadSettings();
        EXPECT_EQ(applied->PagesPerDomain(), 3);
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
    // What the settings do not hold stays as it was.
    const CDownloadSettings& download = controller->DownloadSettings();
    EXPECT_EQ(download.timeout, before.timeout);
    EXPECT_EQ(download.notifyTarget, before.notifyTarget);
    EXPECT_EQ(download.prompter, before.prompter);
    // The lists are read again; the skip rules and the extraction mask are kept.
    const CPageParser::Configuration parser = controller->Parser().GetConfiguration();
    EXPECT_NE(parser.IncludeText.find("http://wanted/"), std::string::npos) << parser.IncludeText;
    EXPECT_NE(parser.ExcludeText.find("http://unwanted/"), std::string::npos) << parser.ExcludeText;
    EXPECT_EQ(parser.SkipText, parserBefore.SkipText);
    EXPECT_EQ(parser.ExtractionMask, parserBefore.ExtractionMask);

    // Back to the system's connection: no named proxy is left behind.
    files.settings.Set(Settings::UsePreconfigProxy, 1);
    controller->ApplySettings();
    EXPECT_TRUE(controller->DownloadSettings().useSystemProxy);
    EXPECT_EQ(controller->DownloadSettings().proxyHost, "");
}

} // namespace
