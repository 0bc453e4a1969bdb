#include "engine/CQueryItem.h"
#include "platform/DisplayText.h"

#include <gtest/gtest.h>

namespace
{

TEST(RecordsTest, NextIdFollowsTheLastRecord)
{
    CQueryItem search;
    EXPECT_EQ(search.NextURLID(), 0);
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_unique<CURLItem>();
        item->ID = *search.NextURLID();
        search.URLItems.push_back(std::move(item));
    }
    EXPECT_EQ(search.NextURLID(), 5);
    search.URLItems.pop_back();
    EXPECT_EQ(search.NextURLID(), 4);

    // A stored ID at the top of the range leaves no next one rather than wrapping round.
    search.URLItems.back()->ID = CQueryItem::LastURLID - 1;
    EXPECT_EQ(search.NextURLID(), CQueryItem::LastURLID);
    search.URLItems.back()->ID = CQueryItem::LastURLID;
    EXPECT_EQ(search.NextURLID(), std::nullopt);
}

TEST(RecordsTest, StoredStatesMapToMemoryStates)
{
    struct Case {
        int stored;
        int state;
        int code;
    } cases[] = {{0, 0, 7}, {1, 1, 7}, {2, 3, 12017}, {3, 3, 7}, {7, 1, 7}, {-1, 1, 7}};
    for (const Case& c : cases) {
        CURLItem item;
        item.Code = 7;
        ApplyStoredState(item, c.stored);
        EXPECT_EQ(item.State, c.state) << c.stored;
        EXPECT_EQ(item.Code, c.code) << c.stored;
    }
}

TEST(RecordsTest, DerivedFiguresCountDoneRecordsAndWholeKilobytes)
{
    CQueryItem search;
    const int states[] = {3, 3, 1, 2, 0};
    const int lengths[] = {2000000000, 2000000000, 0, 1023, 0};
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_unique<CURLItem>();
        item->State = states[i];
        item->Length = lengths[i];
        search.URLItems.push_back(std::move(item));
    }
    EXPECT_EQ(search.PagesVisited(), 2);
    EXPECT_EQ(search.DownloadedKBytes(), (4000000000LL + 1023) / 1024); // no 32-bit overflow
}

TEST(DisplayTextTest, DecodesUtf8AndFallsBackToLatin1)
{
    EXPECT_EQ(DisplayText("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(DisplayText("caf\xe9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_FALSE(IsValidUtf8("\xff"));
}

} // namespace
