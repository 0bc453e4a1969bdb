#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How a typed value is read from a dialog's box, and the standard message of each failed check.
// The dialogs and brenvale-cli read typed values alike.
namespace BoxValues
{

// The integer in the text, as "%d" would read it: optional white space and one sign, digits,
// nothing else; nullopt for anything else, an empty text or a number outside the int range.
std::optional<int> ParseInt(std::string_view text);

std::string IntMessage();
std::string RangeMessage(int minimum, int maximum);
std::string LengthMessage(std::size_t limit);

} // namespace BoxValues
