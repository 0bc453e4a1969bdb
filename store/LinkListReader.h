#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Prompter;

// Reads the link list (Query_ID;From_ID;To_ID;Text), the same way for both readers. A missing file
// holds no links; a row whose numbers are not whole 32-bit numbers is dropped, never clamped onto
// another record's ID. Which links stay is the caller's to judge (onRow), since only it knows the
// records.
class LinkListReader
{
public:
    using OnRow = std::function<void(int32_t queryID, int32_t from, int32_t to, std::string_view text)>;
    // directory: the data folder, with its trailing separator.
    static void Read(const std::string& directory, Prompter& prompter, const OnRow& onRow);
};
