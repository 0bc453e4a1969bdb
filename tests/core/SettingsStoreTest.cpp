#include "platform/SettingsStore.h"
#include "SettingsFixture.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace
{

TEST_F(SettingsFixture, MissingValuesReadAsTheirDefaults)
{
    EXPECT_EQ(store.Get(Settings::WindowLeft), 20);
    EXPECT_EQ(store.Get(Settings::WindowBottom), 620);
    EXPECT_EQ(store.Get(Settings::LeftPaneHeight), 250);
    EXPECT_EQ(store.Get(Settings::NumThreads), 8);
    // The crawl and the settings page read the same value with different defaults.
    EXPECT_EQ(store.Get(Settings::NumPages), 10);
    EXPECT_EQ(store.Get(Settings::NumPagesOnPage), 15);
    EXPECT_EQ(store.Get(Settings::HideDeletedURL), 1);
    EXPECT_EQ(store.Get(Settings::LastActiveSearch), "");
}

TEST_F(SettingsFixture, ValuesRoundTripThroughTheFile)
{
    store.Set(Settings::NumThreads, 50);
    store.Set(Settings::LastActiveSearch, "News; \"quoted\", with comma");
    store.Set(Settings::ProxyServer, std::string("caf\xe9:8080")); // not UTF-8: kept byte for byte
    store.Sync();

    SettingsStore again(store.FileName());
    EXPECT_EQ(again.Get(Settings::NumThreads), 50);
    EXPECT_EQ(again.Get(Settings::LastActiveSearch), "News; \"quoted\", with comma");
    EXPECT_EQ(again.Get(Settings::ProxyServer), std::string("caf\xe9:8080"));
    EXPECT_EQ(again.GetProfileInt("Settings\\Internet", "NumThreads", 0), 50);
}

TEST_F(SettingsFixture, SectionsAreNestedGroups)
{
    store.WriteProfileInt("Settings\\General", "AutoSaveMin", 9);
    store.Sync();
    const std::string text = folder.Read("Brenvale.conf");
    EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
    EXPECT_NE(text.find("General\\AutoSaveMin=9"), std::string::npos) << text;
}

TEST_F(SettingsFixture, ValuesOfTheWrongTypeReadAsTheirDefaults)
{
    folder.Write("Brenvale.conf", "[Settings]\nGeneral\\NumPages=many\nGeneral\\AutoSaveMin=1, 2\n"
                                  "Internet\\NumThreads=12\nInternet\\ProxyServer=a, b\n");
    SettingsStore hand(QString::fromStdString(folder.File("Brenvale.conf")));
    EXPECT_EQ(hand.Get(Settings::NumPages), 10);
    EXPECT_EQ(hand.Get(Settings::AutoSaveMin), 5);
    EXPECT_EQ(hand.Get(Settings::NumThreads), 12);
    EXPECT_EQ(hand.Get(Settings::ProxyServer), "");
}

// Settings that cannot be written on a full disk are reported and the old file stays.
TEST_F(SettingsFixture, AFullDiskIsReportedAndKeepsTheOldFile)
{
    store.Set(Settings::NumThreads, 12);
    ASSERT_TRUE(store.Sync());
    const std::string before = folder.Read("Brenvale.conf");
    store.Set(Settings::NumThreads, 13);
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    bool synced = true;
    {
        FileSizeLimit full(0);
        synced = store.SyncOrAsk(prompter);
    }
    EXPECT_FALSE(synced);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].buttons, PromptButtons::RetryCancel);
    EXPECT_EQ(folder.Read("Brenvale.conf"), before);
}

} // namespace
