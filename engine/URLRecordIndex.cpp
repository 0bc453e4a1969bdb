/*
 * Keeps hash maps and running totals beside a search's record list. Rebuild and Appended pass each
 * record through Add, which brings the count, order number, maps and totals up to date together;
 * SetState and SetLength then apply only differences. The maps hold list positions and m_order is
 * keyed by the record's address, so a record must stay at its address while it is indexed.
 */
#include "engine/URLRecordIndex.h"

#include "records/RecordText.h"

namespace
{

// Host prefixes come from URLs of at most 255 characters of up to four bytes each, so longer
// prefixes are never asked for.
constexpr size_t LongestHostPrefix = 4 * MaxRecordText;

} // namespace

void URLRecordIndex::Rebuild(CQueryItem* search)
{
    // Needed first: Add adds to the totals and emplace keeps existing entries, so leftovers would
    // falsify both.
    Invalidate();
    m_search = search;
    if (!search)
        return;
    for (auto position = search->URLItems.begin(); position != search->URLItems.end(); ++position)
        Add(position);
}

void URLRecordIndex::Invalidate()
{
    m_search = nullptr;
    m_count = 0;
    m_byURL.clear();
    m_byID.clear();
    m_sharedIDs.clear();
    m_hostCounts.clear();
    m_order.clear();
    m_nextOrder = 0;
    m_visited = 0;
    m_checked = 0;
    m_bytes = 0;
}

bool URLRecordIndex::Describes(const CQueryItem* search) const
{
    // A record put into the list without a call of Appended makes the two lengths differ, and the
    // answer is false.
    return search && search == m_search && search->URLItems.size() == m_count;
}

std::optional<URLPosition> URLRecordIndex::Find(std::string_view url) const
{
    const auto found = m_byURL.find(url);
    if (found == m_byURL.end())
        return std::nullopt;
    return found->second;
}

std::optional<URLPosition> URLRecordIndex::FindID(int32_t id) const
{
    const auto found = m_byID.find(id);
    if (found == m_byID.end())
        return std::nullopt;
    return found->second;
}

int64_t URLRecordIndex::HostCount(std::string_view hostPrefix) const
{
    const auto found = m_hostCounts.find(hostPrefix);
    return found == m_hostCounts.end() ? 0 : found->second;
}

void URLRecordIndex::Appended(URLPosition position)
{
    Add(position);
}

void URLRecordIndex::MovedToEnd(URLPosition position, int32_t oldID)
{
    const CURLItem& item = **position;
    // A number above all those given out puts the record last for Precedes; the gap it leaves does
    // no harm, as numbers are only compared.
    m_order[&item] = m_nextOrder++;
    // When another record holds the entry for oldID, that entry stays.
    if (const auto old = m_byID.find(oldID); old != m_byID.end() && old->second == position) {
        m_byID.erase(old);
        // Only a damaged file gives two records one ID: then the next record with it is looked for.
        if (m_sharedIDs.contains(oldID)) {
            // The moved record is passed over, since it may still carry oldID but now stands last.
            for (auto other = m_search->URLItems.begin(); other != m_search->URLItems.end(); ++other) {
                if ((*other)->ID == oldID && other != position) {
                    m_byID.emplace(oldID, other);
                    break;
                }
            }
        }
    }
    // Done after the search above, so a record found there keeps the entry and this one only marks
    // the ID as shared.
    AddID(position);
}

bool URLRecordIndex::Precedes(const CURLItem& a, const CURLItem& b) const
{
    const auto first = m_order.find(&a);
    const auto second = m_order.find(&b);
    return first != m_order.end() && second != m_order.end() && first->second < second->second;
}

void URLRecordIndex::SetState(CURLItem& item, URLState state)
{
    // Without this return, setting None on a record already in None would count its host once
    // more.
    if (item.State == state)
        return;
    (item.Checked ? m_checked : m_visited) += (state == URLState::Done) - (item.State == URLState::Done);
    // Records in URLState::None are not counted per host.
    if (item.State == URLState::None)
        CountHost(item, +1);
    else if (state == URLState::None)
        CountHost(item, -1);
    // Written last, because the counts above compare the old state with the new one.
    item.State = state;
}

void URLRecordIndex::SetLength(CURLItem& item, int32_t length)
{
    // Widened before the subtraction, so two 32-bit lengths cannot overflow; going from 500 to 800
    // adds 300.
    m_bytes += int64_t(length) - item.Length;
    item.Length = length;
}

void URLRecordIndex::Add(URLPosition position)
{
    const CURLItem& item = **position;
    ++m_count;
    m_order[&item] = m_nextOrder++;
    m_byURL.emplace(item.URL, position); // an earlier record with the same URL stays first
    AddID(position);
    if (item.State != URLState::None)
        CountHost(item, +1);
    (item.Checked ? m_checked : m_visited) += item.State == URLState::Done;
    m_bytes += item.Length;
}

void URLRecordIndex::AddID(URLPosition position)
{
    // An earlier record with the same ID stays first.
    if (!m_byID.emplace((*position)->ID, position).second)
        m_sharedIDs.insert((*position)->ID);
}

void URLRecordIndex::CountHost(const CURLItem& item, int64_t delta)
{
    ForEachHostPrefix(item.URL, LongestHostPrefix, [this, delta](std::string_view prefix) {
        auto found = m_hostCounts.find(prefix);
        if (found == m_hostCounts.end())
            found = m_hostCounts.emplace(std::string(prefix), 0).first;
        // An entry that falls to 0 stays in the map and reads the same as a missing one.
        found->second += delta;
    });
}
