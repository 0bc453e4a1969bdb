#pragma once

#include "records/CQueryItem.h"

#include <string>

// What the user edits of a search: its name, start URL and limits.
struct SearchFields {
    std::string Name;
    std::string URL;
    int32_t MaxDepthLevel = 2;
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
