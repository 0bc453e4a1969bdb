/*
 * Checks how ParseRetryAfter turns a Retry-After value, given as seconds or as a date, into a wait
 * capped at ten minutes.
 */
#include "engine/RetryAfter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>

using namespace std::chrono_literals;

TEST(RetryAfterTest, SecondsAndDatesWithinTenMinutes)
{
    // Dates are measured against this fixed instant, not the clock: 08:50:07 is 30 seconds later.
    const std::time_t now = 784111777; // Sun, 06 Nov 1994 08:49:37 GMT
    struct Case {
        const char* value;
        // nullopt means the value could not be read, while 0s is a valid answer: no wait.
        std::optional<std::chrono::seconds> wait;
    };
    const Case cases[] = {
        {"120", 120s},
        {"0", 0s},
        {"601", 600s},
        {"99999999999999999999", 600s},
        {"Sun, 06 Nov 1994 08:50:07 GMT", 30s},   // the preferred date form
        {"Sunday, 06-Nov-94 08:51:37 GMT", 120s}, // the obsolete forms
        {"Sun Nov  6 08:49:47 1994", 10s},
        {"Sun, 06 Nov 1994 08:00:00 GMT", 0s}, // gone by: at once
        {"Mon, 07 Nov 1994 08:49:37 GMT", 600s},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRetryAfter(c.value, now), c.wait) << c.value;
}
