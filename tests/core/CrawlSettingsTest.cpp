/*
 * Checks how CrawlSettings::Read turns stored settings into the values a crawl uses, and how
 * WithRunOptions lays the options of a single run over them. The first test writes settings files
 * by hand and reads them back, the second follows the proxy settings through several changes of
 * one store, and the third compares whole CrawlSettings values. Settings go one way, from the
 * store to a CrawlSettings and then to a changed one, and the last check confirms that the store
 * has not changed.
 */
#include "engine/CrawlSettings.h"
#include "SettingsFixture.h"
#include "engine/PoliteSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stand
// in the namespace of CrawlSettings and not in the unnamed one below. It prints a selection of the
// fields: two values that differ elsewhere, for example in agentInfo, print alike.
void PrintTo(const CrawlSettings& s, std::ostream* out)
{
    *out << "{threads " << s.poolSize << ", pages " << s.pagesPerDomain << ", outside " << int(s.outsideLinks)
         << ", agent \"" << s.fetch.userAgent << "\", https " << s.fetch.allowHttps << ", ca \"" << s.fetch.caFile
         << "\", compressed " << s.fetch.compressed << ", robots " << s.fetch.politeness.respectRobots << ", delay "
         << s.fetch.politeness.hostDelayMs << ", retry " << s.fetch.politeness.honourRetryAfter << "}";
}

namespace
{

using namespace std::chrono_literals;

// A settings file edited by hand or planted: every number the crawl reads is held to its row's
// range, and a value of the wrong type reads as the row's default.
TEST(CrawlSettingsTest, APlantedSettingsFileReadsBackWithinEveryRowsRange)
{
    struct Case {
        // In the file a backslash separates the group from the name, and it is doubled here for
        // the C++ literal. A case may hold several lines, as the proxy one does.
        const char* stored; // lines of the [Settings] group
        // Looks only at the field the stored line is about. For NumThreads, 9999 comes back as 50
        // and -3 as 1, the two ends of the range, while "lots" is no number and gives the default
        // 8. Switches are held to a range as well: AskCompressed=-1 reads as off, although -1
        // taken as a truth value would be on.
        std::function<void(const CrawlSettings&)> check;
    } cases[] = {
        {"Internet\\NumThreads=9999", [](const CrawlSettings& s) { EXPECT_EQ(s.poolSize, 50); }},
        {"Internet\\NumThreads=-3", [](const CrawlSettings& s) { EXPECT_EQ(s.poolSize, 1); }},
        {"Internet\\NumThreads=lots", [](const CrawlSettings& s) { EXPECT_EQ(s.poolSize, 8); }},
        {"General\\NumPages=0", [](const CrawlSettings& s) { EXPECT_EQ(s.pagesPerDomain, 1); }},
        {"General\\NumPages=100000", [](const CrawlSettings& s) { EXPECT_EQ(s.pagesPerDomain, 200); }},
        {"General\\OutsideLinks=7", [](const CrawlSettings& s) { EXPECT_EQ(s.outsideLinks, OutsideLinks::Skip); }},
        {"General\\OutsideLinks=-1", [](const CrawlSettings& s) { EXPECT_EQ(s.outsideLinks, OutsideLinks::Follow); }},
        {"General\\AutoSaveMin=0", [](const CrawlSettings& s) { EXPECT_EQ(s.autoSavePeriod, 1min); }},
        {"General\\AutoSaveMin=-7", [](const CrawlSettings& s) { EXPECT_EQ(s.autoSavePeriod, 1min); }},
        {"General\\AutoSaveMin=2147483647", [](const CrawlSettings& s) { EXPECT_EQ(s.autoSavePeriod, 1440min); }},
        {"General\\AutoSaveMin=soon", [](const CrawlSettings& s) { EXPECT_EQ(s.autoSavePeriod, 5min); }},
        {"General\\HostDelayMs=-5", [](const CrawlSettings& s) { EXPECT_EQ(s.fetch.politeness.hostDelayMs, 0); }},
        {"General\\HostDelayMs=99999999",
         [](const CrawlSettings& s) { EXPECT_EQ(s.fetch.politeness.hostDelayMs, 60000); }},
        {"Internet\\FetchTimeLimit=0", [](const CrawlSettings& s) { EXPECT_EQ(s.fetch.fetchTimeLimit, 1000); }},
        {"Internet\\FetchTimeLimit=2147483647",
         [](const CrawlSettings& s) { EXPECT_EQ(s.fetch.fetchTimeLimit, 86400000); }},
        {"Internet\\UsePreconfigProxy=0\nInternet\\ProxyServer=proxy:99999999999999999999",
         [](const CrawlSettings& s) {
             EXPECT_FALSE(s.fetch.useSystemProxy);
             EXPECT_EQ(s.fetch.proxyHost, "proxy");
             // The stored port is too large even for a 64-bit integer, yet it must end at the
             // highest port and not wrap round to some other number. The host before the colon is
             // kept.
             EXPECT_EQ(s.fetch.proxyPort, 65535);
         }},
        {"Internet\\AskCompressed=-1", [](const CrawlSettings& s) { EXPECT_FALSE(s.fetch.compressed); }},
        {"General\\CheckResources=5", [](const CrawlSettings& s) { EXPECT_TRUE(s.checkResources); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new folder for each case, so that no line of an earlier case is left in the file and
        // everything not named has its default.
        TempFolder folder;
        // The file is written before the store is opened on it, so the store starts from the
        // planted text.
        folder.Write("Brenvale.conf", std::string("[Settings]\n") + c.stored + "\n");
        const SettingsStore store(QString::fromStdString(folder.File("Brenvale.conf")));
        c.check(CrawlSettings::Read(store));
    }
}

TEST_F(SettingsFixture, TheConnectionFollowsTheProxySettings)
{
    // Nothing about a proxy has been set at this point, so this is the default.
    EXPECT_TRUE(CrawlSettings::Read(store).fetch.useSystemProxy);
    store.Set(Settings::UsePreconfigProxy, 0);
    store.Set(Settings::ProxyServer, "proxy:3128");
    // Read returns a separate value that does not follow later changes, which is why each change
    // of the store below is followed by another Read.
    FetchSettings fetch = CrawlSettings::Read(store).fetch;
    EXPECT_FALSE(fetch.useSystemProxy);
    EXPECT_EQ(fetch.proxyHost, "proxy");
    EXPECT_EQ(fetch.proxyPort, 3128);
    // A named proxy without a host: a direct connection.
    store.Set(Settings::ProxyServer, ":3128");
    fetch = CrawlSettings::Read(store).fetch;
    // The system's proxy does not come back as a fallback: the user turned it off, and an empty
    // host does not change that.
    EXPECT_FALSE(fetch.useSystemProxy);
    EXPECT_EQ(fetch.proxyHost, "");
    // The stored proxy counts only while the system's is not used.
    store.Set(Settings::ProxyServer, "proxy:3128");
    // ProxyServer still holds "proxy:3128" here; the switch alone decides that it is not used.
    store.Set(Settings::UsePreconfigProxy, 1);
    EXPECT_EQ(CrawlSettings::Read(store).fetch.proxyHost, "");
}

// brenvale-cli crawl's options over the stored settings: each one replaces its setting for the run
// and leaves the others as stored.
TEST_F(SettingsFixture, RunOptionsGoOverTheSettings)
{
    // Each value stored here differs from the one its option sets below, so an option that had no
    // effect would fail its case. HTTPS is already on here, so its option is tried at the end over
    // settings that have it off.
    store.Set(Settings::NumThreads, 3);
    store.Set(Settings::NumPages, 4);
    store.Set(Settings::OutsideLinksChoice, int(OutsideLinks::Check));
    store.Set(Settings::AllowHTTPS, 1);
    store.Set(Settings::AskCompressed, 1);
    store.Set(Settings::RespectRobots, 1);
    store.Set(Settings::HostDelayMs, 500);
    store.Set(Settings::HonourRetryAfter, 1);
    store.Set(Settings::IdentifyAsBrenvale, 1);
    store.Set(Settings::AgentInfo, "https://stored.example/");
    const CrawlSettings stored = CrawlSettings::Read(store);
    const std::string storedAgent = PoliteSettings::BrenvaleUserAgent("https://stored.example/");
    // The cases below start from this agent text, so the test stops here if it is not what they
    // assume.
    ASSERT_EQ(stored.fetch.userAgent, storedAgent);

    // Each case sets one option and says what it changes in the stored value.
    struct Case {
        const char* name;
        // Makes the same change twice: in the options handed to WithRunOptions and, by hand, in
        // the settings expected from it.
        std::function<void(CrawlRunOptions&, CrawlSettings&)> option;
    } cases[] = {
        {"none", [](CrawlRunOptions&, CrawlSettings&) {}},
        {"--threads 20",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.poolSize = 20;
             s.poolSize = 20;
         }},
        {"--pages-per-host 9",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.pagesPerDomain = 9;
             s.pagesPerDomain = 9;
         }},
        {"--outside skip",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.outsideLinks = OutsideLinks::Skip;
             s.outsideLinks = OutsideLinks::Skip;
         }},
        {"--ca-file",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.caFile = "/run/ca.pem";
             s.fetch.caFile = "/run/ca.pem";
         }},
        {"--compressed off",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.compressed = false;
             s.fetch.compressed = false;
         }},
        {"--robots off",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.respectRobots = false;
             s.fetch.politeness.respectRobots = false;
         }},
        {"--host-delay 0",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             // Zero is a value given, not the sign of an option left out: the stored 500 must give
             // way to it.
             o.hostDelayMs = 0;
             s.fetch.politeness.hostDelayMs = 0;
         }},
        {"--retry-after off",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.honourRetryAfter = false;
             s.fetch.politeness.honourRetryAfter = false;
         }},
        {"--identify off",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.identifyAsBrenvale = false;
             s.identifyAsBrenvale = false;
             // The agent text is derived from the two identify settings, so it has to change with
             // them. Turning identification off empties it, while the stored agentInfo stays in
             // its own field.
             s.fetch.userAgent = "";
         }},
        {"--agent-info run",
         [](CrawlRunOptions& o, CrawlSettings& s) {
             o.agentInfo = "run";
             s.agentInfo = "run";
             // Built anew from the run's text; the one made from the stored address would no
             // longer match agentInfo.
             s.fetch.userAgent = PoliteSettings::BrenvaleUserAgent("run");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrawlRunOptions options;
        // Starts as a copy of the stored settings, so the comparison of the whole value also shows
        // that no other field was touched. With "none" the two must be equal.
        CrawlSettings expected = stored;
        c.option(options, expected);
        EXPECT_EQ(WithRunOptions(stored, options), expected);
    }

    // Over settings that have them off.
    const CrawlSettings plain;
    CrawlRunOptions https;
    https.https = true;
    EXPECT_TRUE(WithRunOptions(plain, https).fetch.allowHttps);
    CrawlRunOptions info;
    info.agentInfo = "run";
    EXPECT_EQ(WithRunOptions(plain, info).fetch.userAgent, "") << "the text counts only while identified";
    CrawlRunOptions identify;
    identify.identifyAsBrenvale = true;
    // Identifying without any agentInfo still gives an agent text, the one made for an empty
    // address.
    EXPECT_EQ(WithRunOptions(plain, identify).fetch.userAgent, PoliteSettings::BrenvaleUserAgent(""));
    // The settings store itself is left as it was.
    EXPECT_EQ(CrawlSettings::Read(store), stored);
}

} // namespace
