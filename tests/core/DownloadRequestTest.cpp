#include "engine/DownloadRequest.h"
#include "AgentSlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace
{

TEST(DownloadRequestTest, UserAgentDrawSpansTheTableByItsSlots)
{
    EXPECT_EQ(DownloadRequest::ChooseUserAgent("Set/1.0", 1000), "Set/1.0");
    // r * 9 / 32767: slots 0 to 8 about equally wide, slot 9 only for the largest draw.
    const std::pair<int, int> slotOfDraw[] = {{0, 0},     {3640, 0},  {3641, 1}, {29126, 7},
                                              {29127, 8}, {32766, 8}, {32767, 9}};
    for (const auto& [draw, slot] : slotOfDraw)
        EXPECT_EQ(DownloadRequest::UserAgentSlot(draw), slot) << draw;

    // Over many seconds every agent of slots 0 to 8 comes up, each about as often as its slots
    // say, and nothing outside the table does.
    constexpr int seconds = 9000;
    std::map<std::string, int> drawn;
    for (std::time_t second = 1700000000; second < 1700000000 + seconds; ++second) {
        const int draw = DownloadRequest::DrawForSecond(second);
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 32767);
        ++drawn[DownloadRequest::ChooseUserAgent("", second)];
    }
    for (const auto& [agent, count] : drawn)
        EXPECT_TRUE(AgentSlots.contains(agent)) << agent;
    for (const auto& [agent, slots] : AgentSlots) {
        if (agent == "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)")
            continue; // slot 9: one draw in 32768
        const double expected = seconds * slots / 9.0;
        EXPECT_GT(drawn[agent], expected * 0.8) << agent;
        EXPECT_LT(drawn[agent], expected * 1.2) << agent;
    }
}

TEST(DownloadRequestTest, LengthsThatDoNotFitAreClamped)
{
    EXPECT_EQ(DownloadRequest::ClampLength(512), 512);
    EXPECT_EQ(DownloadRequest::ClampLength(-1), -1);
    EXPECT_EQ(DownloadRequest::ClampLength(int64_t(1) << 40), INT32_MAX);
}

} // namespace
