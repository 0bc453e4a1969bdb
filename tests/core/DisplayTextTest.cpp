#include "platform/DisplayText.h"

#include <gtest/gtest.h>

namespace
{

TEST(DisplayTextTest, DecodesUtf8AndFallsBackToLatin1)
{
    EXPECT_EQ(DisplayText("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(DisplayText("caf\xe9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_FALSE(IsValidUtf8("\xff"));
}

} // namespace
