#pragma once

#include <optional>
#include <string>
#include <string_view>

// List files that other programs wrote: UTF-16 with a byte-order mark becomes UTF-8, and line ends
// of a lone CR (a file without any LF) become LF, so both readers take them as the program's own.
// nullopt when the bytes need no change, which is the case for every file the program writes.
std::optional<std::string> NormalizedListFileText(std::string_view bytes);
