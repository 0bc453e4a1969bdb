#pragma once

#include <array>
#include <string_view>

// The first position at or after from of any of the characters in chars, or npos. A table
// lookup per character: the standard library's find_first_of calls memchr once for every
// character of the text, which costs more than the search itself for the few characters the
// parser and the filter look for.
inline std::size_t FindFirstOf(std::string_view text, std::string_view chars, std::size_t from = 0)
{
    std::array<bool, 256> wanted{};
    for (const char c : chars)
        wanted[static_cast<unsigned char>(c)] = true;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (wanted[static_cast<unsigned char>(text[i])])
            return i;
    }
    return std::string_view::npos;
}
