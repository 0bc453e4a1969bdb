#pragma once

#include "records/CQueryItem.h"

#include <string_view>
#include <vector>

// A search's link with the records at both ends, for listing and export.
struct LinkRow {
    const CURLItem* page = nullptr; // the page that holds the link
    std::string_view text;
    const CURLItem* target = nullptr;
};

// Which of a search's links to list: all, those to one record, or those whose target failed
// (RecordStatusText::HasFailed, the program's one meaning of "failed").
struct LinkRowChoice {
    const CURLItem* to = nullptr; // only the links to this record
    bool brokenOnly = false;
};

// The search's links whose both records it holds, in the order they were found.
std::vector<LinkRow> LinkRowsOf(const CQueryItem& search, LinkRowChoice choice = {});
