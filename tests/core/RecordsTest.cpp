#include "records/CQueryItem.h"
#include "records/RecordText.h"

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

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Every record text is cut in one place: at 255 characters, never inside a character; text that is
// not UTF-8 counts (and is cut) in bytes, as it is shown.
TEST(RecordsTest, RecordTextIsCutAt255Characters)
{
    const std::string zhe = "\xD0\x96";          // two bytes
    const std::string euro = "\xE2\x82\xAC";     // three
    const std::string clef = "\xF0\x9D\x84\x9E"; // four
    struct Case {
        std::string text;
        std::string kept;
        bool fits;
    } cases[] = {
        {"", "", true},
        {std::string(255, 'a'), std::string(255, 'a'), true},
        {std::string(256, 'a'), std::string(255, 'a'), false},
        {Repeat(zhe, 200), Repeat(zhe, 200), true},
        {Repeat(zhe, 300), Repeat(zhe, 255), false},
        {Repeat(euro, 256), Repeat(euro, 255), false},
        {Repeat(clef, 255), Repeat(clef, 255), true},
        // Byte 255 falls inside a character: the whole character stays or goes with its count.
        {"a" + Repeat(zhe, 300), "a" + Repeat(zhe, 254), false},
        {std::string(254, 'a') + euro + "b", std::string(254, 'a') + euro, false},
        // Not UTF-8 (Latin-1 bytes): one byte, one character.
        {Repeat("\xE9", 300), Repeat("\xE9", 255), false},
        {Repeat(zhe, 150) + "\xFF", Repeat(zhe, 127) + "\xD0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutRecordText(c.text), c.kept) << c.text;
        EXPECT_EQ(FitsRecordText(c.text), c.fits) << c.text;
        EXPECT_TRUE(FitsRecordText(CutRecordText(c.text))) << c.text;
    }
}

TEST(RecordsTest, StoredStatesMapToMemoryStates)
{
    const URLCode Unnamed = URLCode(7); // a number no constant names, as a file may hold
    struct Case {
        int stored;
        URLState state;
        URLCode code;
    } cases[] = {{0, URLState::None, Unnamed}, {1, URLState::Waiting, Unnamed}, {2, URLState::Done, URLCode::Cancelled},
                 {3, URLState::Done, Unnamed}, {7, URLState::Waiting, Unnamed}, {-1, URLState::Waiting, Unnamed}};
    for (const Case& c : cases) {
        CURLItem item;
        item.Code = Unnamed;
        ApplyStoredState(item, c.stored);
        EXPECT_EQ(item.State, c.state) << c.stored;
        EXPECT_EQ(item.Code, c.code) << c.stored;
    }
}

TEST(RecordsTest, DerivedFiguresCountDoneRecordsAndWholeKilobytes)
{
    CQueryItem search;
    const URLState states[] = {URLState::Done, URLState::Done, URLState::Waiting, URLState::Loading, URLState::None};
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

} // namespace
