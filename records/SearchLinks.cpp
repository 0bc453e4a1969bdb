#include "records/SearchLinks.h"

#include "records/RecordText.h"

#include <algorithm>
#include <functional>

void SearchLinks::StartPage(int32_t from)
{
    const auto at = m_records.find(from);
    if (at != m_records.end() && at->second.outlinks > 0)
        RemoveIf([from](const SearchLink& link) { return link.From == from; });
    m_pageFrom = from;
    m_pageTargets.clear();
}

bool SearchLinks::Add(int32_t from, int32_t to, std::string_view text)
{
    if (from == to)
        return false;
    if (from != m_pageFrom) {
        m_pageFrom = from;
        m_pageTargets.clear();
    }
    if (!m_pageTargets.insert(to).second)
        return false;
    // Kept as every record text is; copied only when too long to keep whole.
    const int32_t textIndex =
        text.size() <= MaxRecordText ? TextIndexOf(text) : TextIndexOf(CutRecordText(std::string(text)));
    m_links.push_back({from, to, textIndex});
    ++m_records[to].inlinks;
    ++m_records[from].outlinks;
    return true;
}

int32_t SearchLinks::TextIndexOf(std::string_view text)
{
    const size_t hash = std::hash<std::string_view>{}(text);
    const auto [first, last] = m_textByHash.equal_range(hash);
    for (auto at = first; at != last; ++at) {
        if (Text({0, 0, at->second}) == text)
            return at->second;
    }
    const auto index = int32_t(m_textEnds.size());
    m_textBytes.append(text);
    m_textEnds.push_back(m_textBytes.size());
    m_textByHash.emplace(hash, index);
    return index;
}

std::string_view SearchLinks::Text(const SearchLink& link) const
{
    if (link.TextIndex < 0 || size_t(link.TextIndex) >= m_textEnds.size())
        return {};
    const uint64_t begin = link.TextIndex == 0 ? 0 : m_textEnds[size_t(link.TextIndex) - 1];
    return std::string_view(m_textBytes).substr(begin, m_textEnds[size_t(link.TextIndex)] - begin);
}

void SearchLinks::RemoveIf(auto drop)
{
    const size_t before = m_links.size();
    std::erase_if(m_links, drop);
    if (m_links.size() != before)
        Recount();
    m_pageFrom = -1;
    m_pageTargets.clear();
}

void SearchLinks::Recount()
{
    m_records.clear();
    for (const SearchLink& link : m_links) {
        ++m_records[link.To].inlinks;
        ++m_records[link.From].outlinks;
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
    if (!m_records.contains(oldID))
        return;
    for (SearchLink& link : m_links) {
        if (link.From == oldID)
            link.From = newID;
        if (link.To == oldID)
            link.To = newID;
    }
    Recount();
    if (m_pageFrom == oldID)
        m_pageFrom = newID;
    if (m_pageTargets.erase(oldID) > 0)
        m_pageTargets.insert(newID);
}

void SearchLinks::Clear()
{
    *this = SearchLinks();
}

std::vector<SearchLink> SearchLinks::LinksTo(int32_t to) const
{
    std::vector<SearchLink> found;
    if (InlinkCount(to) == 0)
        return found;
    std::copy_if(m_links.begin(), m_links.end(), std::back_inserter(found),
                 [to](const SearchLink& link) { return link.To == to; });
    return found;
}

int32_t SearchLinks::InlinkCount(int32_t to) const
{
    const auto at = m_records.find(to);
    return at == m_records.end() ? 0 : at->second.inlinks;
}

size_t SearchLinks::MemoryBytes() const
{
    // A hash node holds its value, the next pointer and the cached hash; each bucket one pointer.
    const size_t textNodes = m_textByHash.size() * (sizeof(std::pair<size_t, int32_t>) + 2 * sizeof(void*));
    const size_t recordNodes = m_records.size() * (sizeof(std::pair<int32_t, RecordLinks>) + 2 * sizeof(void*));
    return m_links.capacity() * sizeof(SearchLink) + m_textBytes.capacity() + m_textEnds.capacity() * sizeof(uint64_t) +
           textNodes + m_textByHash.bucket_count() * sizeof(void*) + recordNodes +
           m_records.bucket_count() * sizeof(void*);
}
