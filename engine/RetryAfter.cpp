#include "engine/RetryAfter.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value, std::time_t now)
{
    if (value.empty())
        return std::nullopt;
    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Digits beyond what fits only say "long": the cap applies either way.
        if (value.size() > 6)
            return MaxRetryAfter;
        return std::min(std::chrono::seconds(std::stol(std::string(value))), MaxRetryAfter);
    }
    // Every HTTP date names a day or a month; anything else, like "-5" or "1.5", is no date.
    if (std::none_of(value.begin(), value.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return std::nullopt;
    // libcurl reads all three date forms HTTP allows.
    const std::time_t date = curl_getdate(std::string(value).c_str(), nullptr);
    if (date < 0)
        return std::nullopt;
    return std::clamp(std::chrono::seconds(date - now), std::chrono::seconds(0), MaxRetryAfter);
}
