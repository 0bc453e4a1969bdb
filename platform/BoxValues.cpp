/*
 * Trims and checks typed text by hand before from_chars converts it, and builds the messages for
 * failed checks.
 */
#include "platform/BoxValues.h"

#include <charconv>

namespace BoxValues
{

std::optional<int> ParseInt(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    // A non-blank character exists here, so the last one is found too and front() below has
    // something to read.
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    // One sign, then digits only.
    const bool sign = text.front() == '+' || text.front() == '-';
    // A lone "-" fails on its size. "+-5" fails on its second character; without this test the '+'
    // would be skipped and from_chars would read -5.
    if (text.size() == size_t(sign) || text[size_t(sign)] < '0' || text[size_t(sign)] > '9')
        return std::nullopt;
    // from_chars reads a '-' itself but no '+'.
    const char* begin = text.front() == '+' ? text.data() + 1 : text.data();
    const char* end = text.data() + text.size();
    int value = 0;
    const auto result = std::from_chars(begin, end, value);
    // Text left over, as in "12x", and a number too large, as in "2147483648", both end here.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::string IntMessage()
{
    return "Please enter an integer.";
}

std::string RangeMessage(int minimum, int maximum)
{
    return "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".";
}

std::string LengthMessage(std::size_t limit)
{
    return "Please enter no more than " + std::to_string(limit) + " characters.";
}

} // namespace BoxValues
