/*
 * Adds heap-made searches and records to the lists that own them and returns references to them; a
 * child's depth comes from its parent.
 */
#include "StoreFixtures.h"

CQueryItem& AddTestSearch(SearchList& searches, const std::string& name, const std::string& url, int32_t id)
{
    auto search = std::make_unique<CQueryItem>();
    search->ID = id;
    search->Name = name;
    search->URL = url;
    searches.push_back(std::move(search));
    return *searches.back();
}

CURLItem& AddTestItem(CQueryItem& search, int32_t id, const std::string& url, CURLItem* parent)
{
    auto item = std::make_unique<CURLItem>();
    item->ID = id;
    item->URL = url;
    item->Parent = parent;
    item->DepthLevel = parent ? parent->DepthLevel + 1 : 0;
    search.URLItems.push_back(std::move(item));
    return *search.URLItems.back();
}

CBrenvaleDoc& DocumentFixture::Reopen()
{
    // The old document is destroyed first; otherwise it would still be alive while the new one is
    // built over the same folder and settings.
    document.reset();
    document = std::make_unique<CBrenvaleDoc>(prompter, settings, folder.Path());
    Open();
    return *document;
}
