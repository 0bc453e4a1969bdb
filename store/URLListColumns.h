#pragma once

#include "records/CURLItem.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One column of the URL list file: a number or a text of the record.
struct URLListColumn {
    const char* name = "";
    // A number: its value in a row, and how a value read back goes into the record; the readers
    // take Query_ID and Parent_ID themselves, to find the record's search and parent.
    int32_t (*number)(const CURLItem& item, int32_t queryID) = nullptr;
    void (*setNumber)(CURLItem& item, int32_t value) = nullptr;
    // A text: the record's field.
    std::string CURLItem::*text = nullptr;
    // Added after files had been written without it: those load with the record's default.
    bool later = false;
};

// The columns of the URL list file in their stored order. The writer, both readers and the header
// line are made from this table, so a new column is one row: at the end, marked later.
namespace URLListColumns
{

template <int32_t CURLItem::*Field> constexpr URLListColumn Number(const char* name, bool later = false)
{
    return {name, [](const CURLItem& item, int32_t) { return item.*Field; },
            [](CURLItem& item, int32_t value) { item.*Field = value; }, nullptr, later};
}

constexpr URLListColumn Text(const char* name, std::string CURLItem::*field, bool later = false)
{
    return {name, nullptr, nullptr, field, later};
}

inline constexpr bool Later = true;

inline constexpr URLListColumn Columns[] = {
    Number<&CURLItem::ID>("ID"),
    {"Query_ID", [](const CURLItem&, int32_t queryID) { return queryID; }},
    {"Parent_ID", [](const CURLItem& item, int32_t) { return item.ParentID(); }},
    Text("URL", &CURLItem::URL),
    Text("Name", &CURLItem::Name),
    Text("Title", &CURLItem::Title),
    Text("Keywords", &CURLItem::Keywords),
    Text("Description", &CURLItem::Description),
    Number<&CURLItem::DepthLevel>("DepthLevel"),
    Number<&CURLItem::Length>("Length"),
    {"Code", [](const CURLItem& item, int32_t) { return int32_t(item.Code); },
     [](CURLItem& item, int32_t value) { item.Code = URLCode(value); }},
    // After Code: a record stored while loading reads back as cancelled, which sets its Code.
    {"State", [](const CURLItem& item, int32_t) { return int32_t(item.State); },
     [](CURLItem& item, int32_t value) { ApplyStoredState(item, value); }},
    Number<&CURLItem::Deleted>("Deleted"),
    Number<&CURLItem::Status>("Status", Later),
    Number<&CURLItem::Redirect>("Redirect", Later),
    Text("FinalURL", &CURLItem::FinalURL, Later),
    Text("ContentType", &CURLItem::ContentType, Later),
    // A time cannot be negative: a damaged file reads as not timed.
    {"ResponseMs", [](const CURLItem& item, int32_t) { return item.ResponseMs; },
     [](CURLItem& item, int32_t value) { item.ResponseMs = std::max(value, 0); }, nullptr, Later},
    Text("Fetched", &CURLItem::Fetched, Later),
    // Any number but 0 reads as checked.
    {"Checked", [](const CURLItem& item, int32_t) { return int32_t(item.Checked); },
     [](CURLItem& item, int32_t value) { item.Checked = value != 0; }, nullptr, Later},
};

inline constexpr size_t Count = std::size(Columns);

constexpr size_t IndexOf(std::string_view name)
{
    for (size_t i = 0; i < Count; ++i) {
        if (name == Columns[i].name)
            return i;
    }
    return Count;
}

inline constexpr size_t QueryID = IndexOf("Query_ID");
inline constexpr size_t ParentID = IndexOf("Parent_ID");

// The columns every file has: those before the first later one.
inline constexpr size_t FirstCount = [] {
    size_t count = 0;
    while (count < Count && !Columns[count].later)
        ++count;
    return count;
}();
static_assert(
    [] {
        for (size_t i = FirstCount; i < Count; ++i) {
            if (!Columns[i].later)
                return false;
        }
        return true;
    }(),
    "a column added later goes after the first ones");

// "ID;Query_ID;...\r\n", with its terminating zero.
inline constexpr auto Header = [] {
    constexpr size_t length = [] {
        size_t total = 2; // CR LF
        for (const URLListColumn& column : Columns)
            total += std::string_view(column.name).size() + 1;
        return total - 1; // one separator fewer than columns
    }();
    std::array<char, length + 1> text{};
    size_t at = 0;
    for (size_t i = 0; i < Count; ++i) {
        if (i > 0)
            text[at++] = ';';
        for (const char* c = Columns[i].name; *c; ++c)
            text[at++] = *c;
    }
    text[at++] = '\r';
    text[at++] = '\n';
    return text;
}();

} // namespace URLListColumns
