/*
 * Carries out edits on searches and records and marks the document modified. Edits of a search's
 * own fields look the search up first and stop before any change when it is absent, while removing
 * or marking records also takes their links out by ID.
 */
#include "store/DocumentEdits.h"

#include "store/CBrenvaleDoc.h"

#include <algorithm>
#include <unordered_set>

size_t DocumentEdits::DeleteSubtree(CQueryItem& search, const CURLItem& top, DocumentObserver* sender)
{
    CQueryItem::URLList& items = search.URLItems;
    const auto at = std::find_if(items.begin(), items.end(), [&top](const auto& item) { return item.get() == &top; });
    if (at == items.end())
        return 0;
    // A record's parent in the tree comes before it in the list, so one pass from the top finds the
    // whole subtree, whatever its size.
    std::unordered_set<const CURLItem*> gone{&top};
    // With A, B found on A and C found on B, the set grows to A, B, C: B is already in it when C
    // is reached.
    for (auto next = std::next(at); next != items.end(); ++next) {
        if ((*next)->Parent && gone.count((*next)->Parent))
            gone.insert(next->get());
    }
    // The IDs must be collected before remove_if, which destroys the records along with their
    // unique_ptr; top is among them, so it cannot be read after that either.
    std::unordered_set<int32_t> goneIDs;
    for (const CURLItem* item : gone)
        goneIDs.insert(item->ID);
    search.Links.RemoveRecords(goneIDs);
    items.remove_if([&gone](const std::unique_ptr<CURLItem>& item) { return gone.count(item.get()) > 0; });
    // A record shown elsewhere (its parent came later in the list) must not keep a dangling parent.
    for (auto& item : items) {
        // The set now holds addresses of destroyed records, which are compared here but never
        // followed.
        if (item->Parent && gone.count(item->Parent))
            item->Parent = nullptr;
    }
    m_document.SetModifiedFlag();
    m_document.UpdateAllViews(sender, Hint::ListRebuild);
    return gone.size();
}

void DocumentEdits::MarkDeleted(CQueryItem& search, const std::vector<CURLItem*>& records)
{
    std::unordered_set<int32_t> ids;
    for (CURLItem* record : records) {
        record->Deleted = 1;
        ids.insert(record->ID);
    }
    search.Links.RemoveRecords(ids);
    m_document.SetModifiedFlag();
}

bool DocumentEdits::RenameSearch(CQueryItem& search, const std::string& name, DocumentObserver* sender)
{
    const SearchPosition position = m_document.FindSearch(&search);
    if (position == m_document.GetSearchList().end() || name.empty())
        return false;
    search.Name = name;
    SearchChanged(position, sender);
    return true;
}

bool DocumentEdits::ApplySearchFields(CQueryItem& search, const SearchFields& fields, DocumentObserver* sender)
{
    const SearchPosition position = m_document.FindSearch(&search);
    if (position == m_document.GetSearchList().end())
        return false;
    fields.ApplyTo(search);
    SearchChanged(position, sender);
    return true;
}

void DocumentEdits::ApplyURLFields(CURLItem& record, const URLFields& fields)
{
    fields.ApplyTo(record);
    m_document.SetModifiedFlag();
}

// Shared tail of the search edits. The hint lives on this stack frame, so an observer may use the
// pointer during its OnUpdate call but must not keep it.
void DocumentEdits::SearchChanged(SearchPosition position, DocumentObserver* sender)
{
    CUpdateHint hint{position};
    m_document.UpdateAllViews(sender, Hint::SearchChanged, &hint);
    m_document.SetModifiedFlag();
}
