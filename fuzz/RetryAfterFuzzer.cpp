// libFuzzer target for the Retry-After reader. The input is the header's value; it is read at two
// moments a day apart, both within the years a crawl can run in.

#include "engine/RetryAfter.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    constexpr std::time_t Now = 1797552000; // 2026-12-18 00:00 UTC
    constexpr std::time_t Later = Now + 86400;
    const auto wait = ParseRetryAfter(value, Now);
    const auto laterWait = ParseRetryAfter(value, Later);

    fuzz::Check(wait.has_value() == laterWait.has_value(), "whether it is a value does not depend on the time");
    if (!wait)
        return 0;
    fuzz::Check(*wait >= std::chrono::seconds(0) && *wait <= MaxRetryAfter, "the wait is between 0 and the cap");
    fuzz::Check(*laterWait <= *wait, "the same value read later never asks to wait longer");
    const bool digits =
        !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
        fuzz::Check(*laterWait == *wait, "a number of seconds does not depend on the time");
    return 0;
}
