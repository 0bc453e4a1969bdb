/*
 * Runs SplitProxy over a table of host and port texts, including missing parts, trailing letters
 * and ports out of range.
 */
#include "platform/ConnectionChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(ConnectionChoiceTest, ProxyServerSplitsAtTheFirstColon)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
    } cases[] = {
        {"proxy.example:3128", "proxy.example", 3128},
        {":8080", "", 8080},
        {"proxy.example", "", 0},
        {"", "", 0},
        {"host:", "host", 0},
        {"host:80x1", "host", 80},
        {"host:a:1", "host", 0},
        // Edited by hand: held to the ports there are, without overflowing.
        {"host:65536", "host", 65535},
        {"host:99999999999999999999", "host", 65535},
        {"host:-80", "host", 0},
    };
    for (const Case& c : cases) {
        // No row expects these starting values, so a row passes only when SplitProxy writes both
        // outputs, even for a text without a colon.
        std::string host = "old";
        int port = -1;
        ConnectionChoice::SplitProxy(c.text, host, port);
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

} // namespace
