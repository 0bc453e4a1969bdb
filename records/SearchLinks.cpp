/*
 * Keeps links in one vector in the order they were added, with counts for each record and a store
 * of distinct texts beside it. StartPage followed by Add for the page's links builds it up; a mark
 * number for the page lets Add notice a repeated target without a search. Removing or renumbering
 * changes the link vector and then has Recount derive the counts again. Texts are only appended:
 * removed links leave theirs behind until Clear, so the indexes in the remaining links stay right.
 */
#include "records/SearchLinks.h"

#include "records/RecordText.h"

#include <algorithm>
#include <functional>

namespace
{

// Must be a power of two: the probes use the size less one as a bit mask, and GrowTextSlots only
// doubles it.
constexpr size_t FirstTextSlots = 1024;

uint32_t TextHash(std::string_view text)
{
    return uint32_t(std::hash<std::string_view>{}(text));
}

} // namespace

// The outlink count spares a page without stored links the pass over the whole vector. The new
// mark is needed even when the same page is read again, or targets marked in the earlier reading
// would be turned away.
void SearchLinks::StartPage(int32_t from)
{
    const RecordLinks* record = FindRecord(from);
    if (record && record->outlinks > 0)
        RemoveIf([from](const SearchLink& link) { return link.From == from; });
    NextPage(from);
}

// Raising the mark makes the marks on all earlier targets stale at once, without touching the
// records.
void SearchLinks::NextPage(int32_t from)
{
    m_pageFrom = from;
    if (++m_pageMark == 0) {
        // After four billion pages the marks start again: none may look like the new page's.
        for (RecordLinks& record : m_denseRecords)
            record.pageMark = 0;
        for (auto& [id, record] : m_sparseRecords)
            record.pageMark = 0;
        m_pageMark = 1;
    }
}

bool SearchLinks::Add(int32_t from, int32_t to, std::string_view text)
{
    if (from == to)
        return false;
    if (from != m_pageFrom)
        NextPage(from);
    RecordLinks& target = Record(to);
    if (target.pageMark == m_pageMark)
        return false;
    // The target is finished with before Record is called for the page: that call can resize the
    // vector and leave this reference dangling.
    target.pageMark = m_pageMark;
    ++target.inlinks;
    ++Record(from).outlinks;
    // Kept as every record text is; copied only when too long to keep whole.
    const int32_t textIndex =
        text.size() <= MaxRecordText ? TextIndexOf(text) : TextIndexOf(CutRecordText(std::string(text)));
    m_links.push_back({from, to, textIndex});
    return true;
}

SearchLinks::RecordLinks& SearchLinks::Record(int32_t id)
{
    if (id >= 0 && size_t(id) < m_denseRecords.size())
        return m_denseRecords[size_t(id)];
    // The vector grows to the next ID, or to twice its length; a farther ID waits in the map.
    const size_t reach = std::max<size_t>(1024, 2 * m_denseRecords.size());
    if (id < 0 || size_t(id) >= reach)
        return m_sparseRecords[id];
    m_denseRecords.resize(size_t(id) + 1);
    // Map entries the grown vector now covers move over with their counts and mark. FindRecord
    // looks in the vector first and would otherwise find zeros there.
    for (auto at = m_sparseRecords.begin(); at != m_sparseRecords.end();) {
        if (at->first >= 0 && size_t(at->first) < m_denseRecords.size()) {
            m_denseRecords[size_t(at->first)] = at->second;
            at = m_sparseRecords.erase(at);
        } else {
            ++at;
        }
    }
    return m_denseRecords[size_t(id)];
}

const SearchLinks::RecordLinks* SearchLinks::FindRecord(int32_t id) const
{
    if (id >= 0 && size_t(id) < m_denseRecords.size())
        return &m_denseRecords[size_t(id)];
    const auto at = m_sparseRecords.find(id);
    return at == m_sparseRecords.end() ? nullptr : &at->second;
}

int32_t SearchLinks::TextIndexOf(std::string_view text)
{
    if (m_textSlots.empty())
        m_textSlots.assign(FirstTextSlots, -1);
    const uint32_t hash = TextHash(text);
    const size_t mask = m_textSlots.size() - 1;
    size_t slot = hash & mask;
    for (; m_textSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const int32_t index = m_textSlots[slot];
        // Different texts can share a hash, so the bytes decide; the hash only spares comparing
        // them when it differs.
        if (m_textHashes[size_t(index)] == hash && Text({0, 0, index}) == text)
            return index;
    }
    const auto index = int32_t(m_textEnds.size());
    m_textBytes.append(text);
    m_textEnds.push_back(m_textBytes.size());
    m_textHashes.push_back(hash);
    m_textSlots[slot] = index;
    // At most half the slots taken keeps the probes short.
    if (2 * m_textEnds.size() > m_textSlots.size())
        GrowTextSlots();
    return index;
}

// Places the texts again by their stored hashes. They are known to be distinct, so a free slot is
// all each one needs. The 513th text brings the first growth, from 1024 slots to 2048.
void SearchLinks::GrowTextSlots()
{
    m_textSlots.assign(2 * m_textSlots.size(), -1);
    const size_t mask = m_textSlots.size() - 1;
    for (size_t index = 0; index < m_textHashes.size(); ++index) {
        size_t slot = m_textHashes[index] & mask;
        while (m_textSlots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_textSlots[slot] = int32_t(index);
    }
}

std::string_view SearchLinks::Text(const SearchLink& link) const
{
    if (link.TextIndex < 0 || size_t(link.TextIndex) >= m_textEnds.size())
        return {};
    // A text starts where the one before it ends: with "Home", "" and "About" the ends are 4, 4
    // and 9, so text 2 is the 5 bytes from 4. The view lasts only until the text store changes.
    const uint64_t begin = link.TextIndex == 0 ? 0 : m_textEnds[size_t(link.TextIndex) - 1];
    return std::string_view(m_textBytes).substr(begin, m_textEnds[size_t(link.TextIndex)] - begin);
}

void SearchLinks::RemoveIf(auto drop)
{
    const size_t before = m_links.size();
    std::erase_if(m_links, drop);
    if (m_links.size() != before)
        Recount();
    // The page being added is forgotten, so the next Add for a real page ID starts a new mark.
    NextPage(-1);
}

// Marks in the vector survive this, while those in the map go with their entries.
void SearchLinks::Recount()
{
    for (RecordLinks& record : m_denseRecords)
        record.inlinks = record.outlinks = 0;
    m_sparseRecords.clear();
    for (const SearchLink& link : m_links) {
        ++Record(link.To).inlinks;
        ++Record(link.From).outlinks;
    }
}

void SearchLinks::RemoveRecords(const std::unordered_set<int32_t>& ids)
{
    RemoveIf([&ids](const SearchLink& link) { return ids.contains(link.From) || ids.contains(link.To); });
}

void SearchLinks::KeepOnly(const std::function<bool(int32_t)>& has)
{
    RemoveIf([&](const SearchLink& link) { return !has(link.From) || !has(link.To); });
}

void SearchLinks::Renumber(int32_t oldID, int32_t newID)
{
    const RecordLinks* old = FindRecord(oldID);
    if (!old || (old->inlinks == 0 && old->outlinks == 0 && old->pageMark != m_pageMark))
        return;
    // Read now, because the calls below can move or erase the entry that old points to.
    const bool markedOnPage = old->pageMark == m_pageMark;
    for (SearchLink& link : m_links) {
        if (link.From == oldID)
            link.From = newID;
        if (link.To == oldID)
            link.To = newID;
    }
    // The mark moves by hand, off the old ID and, after the recount, onto the new one, so a
    // further link from the current page to this record is still seen as a repeat.
    Record(oldID).pageMark = 0;
    Recount();
    if (markedOnPage)
        Record(newID).pageMark = m_pageMark;
    if (m_pageFrom == oldID)
        m_pageFrom = newID;
}

void SearchLinks::Clear()
{
    *this = SearchLinks();
}

std::vector<SearchLink> SearchLinks::LinksTo(int32_t to) const
{
    std::vector<SearchLink> found;
    // The kept count spares the pass over all links when there is nothing to find.
    if (InlinkCount(to) == 0)
        return found;
    std::copy_if(m_links.begin(), m_links.end(), std::back_inserter(found),
                 [to](const SearchLink& link) { return link.To == to; });
    return found;
}

int32_t SearchLinks::InlinkCount(int32_t to) const
{
    const RecordLinks* record = FindRecord(to);
    return record ? record->inlinks : 0;
}

size_t SearchLinks::MemoryBytes() const
{
    // A map node holds its value, the next pointer and the cached hash; each bucket one pointer.
    const size_t sparseNodes = m_sparseRecords.size() * (sizeof(std::pair<int32_t, RecordLinks>) + 2 * sizeof(void*));
    // Capacities, not sizes, since a vector holds the memory it has reserved.
    return m_links.capacity() * sizeof(SearchLink) + m_textBytes.capacity() + m_textEnds.capacity() * sizeof(uint64_t) +
           m_textHashes.capacity() * sizeof(uint32_t) + m_textSlots.capacity() * sizeof(int32_t) +
           m_denseRecords.capacity() * sizeof(RecordLinks) + sparseNodes +
           m_sparseRecords.bucket_count() * sizeof(void*);
}
