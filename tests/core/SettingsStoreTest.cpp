/*
 * Checks how settings are read, written and kept within bounds, through the store and folder that
 * the fixture provides. Typed settings go through Get and Set, while the profile functions reach
 * the same values by section and name, which lets a test store text that a typed Set could not.
 * Sync brings the values to Brenvale.conf, so it must run before a test reads the file. Reading
 * has two kinds of fallback: a value of the wrong type gives the default, a number out of range
 * the nearest end.
 */
#include "platform/SettingsStore.h"
#include "SettingsFixture.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "records/OutsideLinks.h"

#include <gtest/gtest.h>

namespace
{

TEST_F(SettingsFixture, MissingValuesReadAsTheirDefaults)
{
    EXPECT_EQ(store.Get(Settings::WindowLeft), 20);
    EXPECT_EQ(store.Get(Settings::WindowBottom), 620);
    EXPECT_EQ(store.Get(Settings::LeftPaneHeight), 250);
    EXPECT_EQ(store.Get(Settings::NumThreads), 8);
    EXPECT_EQ(store.Get(Settings::NumPages), 10);
    EXPECT_EQ(store.Get(Settings::OutsideLinksChoice), int(OutsideLinks::Follow));
    EXPECT_EQ(store.Get(Settings::CheckResources), 0);
    EXPECT_EQ(store.Get(Settings::HideDeletedURL), 1);
    EXPECT_EQ(store.Get(Settings::LastActiveSearch), "");
}

TEST_F(SettingsFixture, ValuesRoundTripThroughTheFile)
{
    store.Set(Settings::NumThreads, 50);
    store.Set(Settings::LastActiveSearch, "News; \"quoted\", with comma");
    // The byte E9 alone is not valid UTF-8; a conversion to text and back would change it.
    store.Set(Settings::ProxyServer, std::string("caf\xe9:8080")); // not UTF-8: kept byte for byte
    store.Sync();

    SettingsStore again(store.FileName());
    EXPECT_EQ(again.Get(Settings::NumThreads), 50);
    EXPECT_EQ(again.Get(Settings::LastActiveSearch), "News; \"quoted\", with comma");
    EXPECT_EQ(again.Get(Settings::ProxyServer), std::string("caf\xe9:8080"));
    // The profile call names section and value by hand and must reach what the typed setting
    // stored. Its default of 0 would show a miss.
    EXPECT_EQ(again.GetProfileInt("Settings\\Internet", "NumThreads", 0), 50);
}

TEST_F(SettingsFixture, SectionsAreNestedGroups)
{
    store.WriteProfileInt("Settings\\General", "AutoSaveMin", 9);
    store.Sync();
    const std::string text = folder.Read("Brenvale.conf");
    EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
    // The first part of the section path becomes the group in brackets; the rest stays before the
    // value's name with a backslash.
    EXPECT_NE(text.find("General\\AutoSaveMin=9"), std::string::npos) << text;
}

TEST_F(SettingsFixture, ValuesOfTheWrongTypeReadAsTheirDefaults)
{
    // An unquoted comma means the value is no single number or text, so AutoSaveMin reads as 5 and
    // ProxyServer as empty. The good NumThreads beside them still reads as 12.
    folder.Write("Brenvale.conf", "[Settings]\nGeneral\\NumPages=many\nGeneral\\AutoSaveMin=1, 2\n"
                                  "Internet\\NumThreads=12\nInternet\\ProxyServer=a, b\n");
    SettingsStore hand(QString::fromStdString(folder.File("Brenvale.conf")));
    EXPECT_EQ(hand.Get(Settings::NumPages), 10);
    EXPECT_EQ(hand.Get(Settings::AutoSaveMin), 5);
    EXPECT_EQ(hand.Get(Settings::NumThreads), 12);
    EXPECT_EQ(hand.Get(Settings::ProxyServer), "");
}

// A settings file edited by hand cannot ask for more than the settings pages allow: every reader
// gets the number within the page's range.
TEST_F(SettingsFixture, NumbersOutsideTheirRangeReadAsTheNearestEnd)
{
    // For NumThreads, -5 is a number and goes to the near end, 1, while "garbage" is none and
    // gives the default, 8.
    struct Case {
        IntSetting setting;
        const char* stored;
        int expected;
    } cases[] = {
        {Settings::NumThreads, "2147483647", 50},
        {Settings::NumThreads, "1000", 50},
        {Settings::NumThreads, "-5", 1},
        {Settings::NumThreads, "0", 1},
        {Settings::NumThreads, "garbage", 8},
        {Settings::NumThreads, "99999999999", 8}, // no number an int holds: as if none were stored
        {Settings::NumThreads, "50", 50},
        {Settings::NumPages, "100000", 200},
        {Settings::NumPages, "-1", 1},
        {Settings::NumPages, "0", 1},
        {Settings::OutsideLinksChoice, "7", int(OutsideLinks::Skip)},
        {Settings::OutsideLinksChoice, "-1", int(OutsideLinks::Follow)},
        {Settings::OutsideLinksChoice, "check", int(OutsideLinks::Follow)},
        {Settings::CheckResources, "5", 1},
        {Settings::CheckResources, "-3", 0},
        {Settings::FetchTimeLimit, "0", 1},
        {Settings::FetchTimeLimit, "2147483647", 86400},
        {Settings::WindowLeft, "-2000", -2000}, // a setting without a range keeps what is stored
    };
    for (const Case& c : cases) {
        // Stored as text, since the typed Set takes only an int for these settings. Each case
        // overwrites the one before.
        store.WriteProfileString(c.setting.section, c.setting.name, c.stored);
        EXPECT_EQ(store.Get(c.setting), c.expected) << c.setting.name << "=" << c.stored;
    }
}

// Settings that cannot be written on a full disk are reported and the old file stays.
TEST_F(SettingsFixture, AFullDiskIsReportedAndKeepsTheOldFile)
{
    store.Set(Settings::NumThreads, 12);
    ASSERT_TRUE(store.Sync());
    // The first Sync has to succeed, so that there is an old file to compare with.
    const std::string before = folder.Read("Brenvale.conf");
    store.Set(Settings::NumThreads, 13);
    ScriptedPrompter prompter(PromptAnswer::Cancel);
    // Starts as true, so that only the result of SyncOrAsk can make the check below pass.
    bool synced = true;
    {
        // The limit is confined to this block, so that the checks after it run without it.
        FileSizeLimit full(0);
        synced = store.SyncOrAsk(prompter);
    }
    EXPECT_FALSE(synced);
    // Cancel ends the attempt: a second try would have asked a second time.
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].buttons, PromptButtons::RetryCancel);
    EXPECT_EQ(folder.Read("Brenvale.conf"), before);
}

} // namespace
