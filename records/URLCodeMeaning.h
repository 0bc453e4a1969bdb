#pragma once

#include <cstdint>
#include <string>

// What a record's Code means, in a few words for the properties, the tooltip and the CLI.
std::string URLCodeMeaning(int32_t code);

struct CURLItem;
// Where a record stands, in words: "Waiting", "Loading", "Done", or for a fetch that ended with an
// error its meaning and number, as "Refused by robots.txt (13001)".
std::string URLResultText(const CURLItem& record);
