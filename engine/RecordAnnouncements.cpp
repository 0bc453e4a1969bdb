/*
 * Passes record news to the document's views, at once or as a batch. Add fills the batch and skips
 * repeats; Tell sends it between a NewsBegins and a NewsEnds hint. Tell dereferences the stored
 * positions, so Drop must come before a named record goes away.
 */
#include "engine/RecordAnnouncements.h"

#include "store/CBrenvaleDoc.h"

#include <utility>

void RecordAnnouncements::SetGathering(bool gather)
{
    if (m_gathering && !gather)
        Tell();
    m_gathering = gather;
}

bool RecordAnnouncements::Add(Hint hint, URLPosition position)
{
    if (!m_gathering) {
        Announce(hint, position);
        return false;
    }
    // Read before the batch is touched, since the lines below make it non-empty.
    const bool first = !m_appendedFrom && m_changed.empty();
    if (hint == Hint::ItemsAppended) {
        // Records are appended at the end: the first range gathered holds the later ones.
        if (!m_appendedFrom)
            m_appendedFrom = position;
    } else if (m_changedRecords.insert(position->get()).second) {
        m_changed.push_back(position);
    }
    return first;
}

void RecordAnnouncements::Tell()
{
    // Emptying the members before any view is called keeps the loops below on a batch that news
    // arriving meanwhile cannot alter.
    const std::optional<URLPosition> appended = std::exchange(m_appendedFrom, std::nullopt);
    const std::vector<URLPosition> changed = std::exchange(m_changed, {});
    std::unordered_set<const CURLItem*> changedRecords = std::exchange(m_changedRecords, {});
    const CQueryItem* search = m_document.GetActiveSearch();
    if (!appended && changed.empty())
        return;
    m_document.UpdateAllViews(nullptr, Hint::NewsBegins);
    // With appends from the tenth record and changes to the fourth and twelfth, the twelfth is
    // erased here and only the fourth is told below.
    if (appended && search) {
        // The views read the appended records as they are now: changes to them need no word.
        for (auto at = *appended; at != search->URLItems.end(); ++at)
            changedRecords.erase(at->get());
        Announce(Hint::ItemsAppended, *appended);
    }
    for (const URLPosition position : changed) {
        if (changedRecords.contains(position->get()))
            Announce(Hint::ItemChanged, position);
    }
    m_document.UpdateAllViews(nullptr, Hint::NewsEnds);
}

void RecordAnnouncements::Drop()
{
    m_appendedFrom.reset();
    m_changed.clear();
    m_changedRecords.clear();
}

void RecordAnnouncements::Announce(Hint hint, URLPosition position)
{
    CUpdateHint hintObject{position};
    m_document.UpdateAllViews(nullptr, hint, &hintObject);
}
