#pragma once

#include "records/CQueryItem.h"

#include <string>

// The link depth a new search starts with: what the new-search wizard shows and what brenvale-cli
// new takes without --depth. A stored search without a depth reads as CQueryItem's own default.
inline constexpr int32_t DefaultSearchDepth = 3;

// What the user edits of a search: its name, start URL and limits.
struct SearchFields {
    std::string Name;
    std::string URL;
    int32_t MaxDepthLevel = DefaultSearchDepth;
    int32_t MaxPages = 0;
    int32_t MaxKBytes = 0;

    static SearchFields Of(const CQueryItem& search)
    {
        return {search.Name, search.URL, search.MaxDepthLevel, search.MaxPages, search.MaxKBytes};
    }
    void ApplyTo(CQueryItem& search) const
    {
        search.Name = Name;
        search.URL = URL;
        search.MaxDepthLevel = MaxDepthLevel;
        search.MaxPages = MaxPages;
        search.MaxKBytes = MaxKBytes;
    }
};
