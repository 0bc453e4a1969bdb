#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

// How long a Retry-After header asks to wait: a number of seconds or an HTTP date, counted from
// now and kept between 0 and MaxRetryAfter. None when the value is neither.
inline constexpr std::chrono::seconds MaxRetryAfter{600};
std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value, std::time_t now);
