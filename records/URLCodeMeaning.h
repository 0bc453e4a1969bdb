#pragma once

#include <cstdint>
#include <string>

enum class URLCode : int32_t;

// What a record's Code means, in a few words for the properties, the tooltip and the CLI.
std::string URLCodeMeaning(URLCode code);

struct CURLItem;
// What a record's fetch came to: its code's meaning, or for a broken link its status, as
// "404 Not Found".
std::string URLRecordMeaning(const CURLItem& record);
// Where a record stands, in words: "Waiting", "Loading", the status of the answer ("200 OK",
// "404 Not Found"; "Done" for a record stored without one), or for a fetch that ended with an
// error its meaning and number, as "Refused by robots.txt (13001)".
std::string URLResultText(const CURLItem& record);
