#pragma once

#include "records/CURLItem.h"

#include <string>

// What the user edits of a found URL: the address and the four texts found with it.
struct URLFields {
    std::string URL;
    std::string Name;
    std::string Title;
    std::string Keywords;
    std::string Description;

    static URLFields Of(const CURLItem& record)
    {
        return {record.URL, record.Name, record.Title, record.Keywords, record.Description};
    }
    void ApplyTo(CURLItem& record) const
    {
        record.URL = URL;
        record.Name = Name;
        record.Title = Title;
        record.Keywords = Keywords;
        record.Description = Description;
    }
};
