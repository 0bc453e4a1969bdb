#pragma once

#include <string_view>

// The first position at or after from of any of the characters in chars, or npos. A plain loop:
// the standard library's find_first_of calls memchr once for every character of the text, which
// costs more than the search itself for the few characters the parser and the filter look for.
inline std::size_t FindFirstOf(std::string_view text, std::string_view chars, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        for (const char c : chars) {
            if (text[i] == c)
                return i;
        }
    }
    return std::string_view::npos;
}
