/*
 * Decides which records the URL list hides, by passing each one through successively wider rules.
 * The rules that need only the record and its parent run first, then the duplicate-title rule,
 * then the one-per-host rule, which chooses only among records the earlier two let through. The
 * last two look things up in tables that const methods build on first use and keep in mutable
 * members. Those tables hold plain pointers into the search's records, so Invalidate must run
 * before a table is used again once records are removed or replaced, or a field the rules read
 * changes.
 */
#include "store/URLDisplayFilter.h"

#include "records/CQueryItem.h"
#include "records/URLText.h"
#include "store/RecordProblem.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace
{

// Trims white space first and double quotes second, so a line holding `  "a b"  ` gives `a b`.
// Blanks inside the quotes stay, which lets a word start or end with a space. A blank line stays
// in the result as an empty string, so users of the list must skip empty words.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    SplitDelimited(words, text, '\n');
    for (std::string& word : words) {
        const auto first = word.find_first_not_of(" \t\r\n");
        word = first == std::string::npos ? std::string()
                                          : word.substr(first, word.find_last_not_of(" \t\r\n") - first + 1);
        const auto inner = word.find_first_not_of('"');
        word = inner == std::string::npos ? std::string() : word.substr(inner, word.find_last_not_of('"') - inner + 1);
    }
    return words;
}

std::string WithoutWWW(const std::string& host)
{
    return host.rfind("www.", 0) == 0 ? host.substr(4) : host;
}

} // namespace

void URLDisplayFilter::SetSettings(const CFilterSettings& settings)
{
    m_settings = settings;
    m_showWords = SplitWords(settings.m_strShowList);
    m_hideWords = SplitWords(settings.m_strHideList);
    // Both tables were built under the old rules, so they are dropped even though the records are
    // the same.
    Invalidate();
}

std::optional<std::string> URLDisplayFilter::HostOf(const std::string& url)
{
    const auto separator = url.find("://");
    if (separator == std::string::npos || separator == 0)
        return std::nullopt;
    for (size_t i = 0; i < separator; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    const size_t start = separator + 3;
    // Without a path, query or fragment the search returns npos, which the minimum turns into the
    // end of the URL.
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string host = url.substr(start, end - start);
    const auto at = host.rfind('@');
    if (at != std::string::npos)
        host.erase(0, at + 1);
    // A bracketed IPv6 host has colons of its own, so the port's colon is looked for only after
    // the bracket: "[::1]:8080" gives "[::1]".
    const auto closing = host.rfind(']');
    const auto colon = host.find(':', closing == std::string::npos ? 0 : closing);
    if (colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        host.erase(colon);
    }
    if (host.empty())
        return std::nullopt;
    return host;
}

bool URLDisplayFilter::IsHiddenByRules(const CURLItem& item) const
{
    if (item.Deleted == 1 && m_settings.m_bHideDeletedURL)
        return true;
    if (!RecordProblems::HasOwnProblem(m_settings.m_problem, item))
        return true;
    if (m_settings.m_bOnlySameDomain) {
        // A record without a parent has nothing to be compared with and is hidden. When either URL
        // yields no host, this rule hides nothing.
        if (!item.Parent)
            return true;
        const auto host = HostOf(item.URL);
        const auto parentHost = HostOf(item.Parent->URL);
        if (host && parentHost && LowerCase(WithoutWWW(*host)) != LowerCase(WithoutWWW(*parentHost)))
            return true;
    }
    // Hide words come before show words, so a URL containing both kinds is hidden. An empty word
    // must be skipped, since find would match it in every URL.
    for (const std::string& word : m_hideWords) {
        if (!word.empty() && item.URL.find(word) != std::string::npos)
            return true;
    }
    // Blank lines are no words: a show list of blank lines alone shows everything.
    bool anyShowWord = false;
    for (const std::string& word : m_showWords) {
        if (word.empty())
            continue;
        if (item.URL.find(word) != std::string::npos)
            return false;
        anyShowWord = true;
    }
    return anyShowWord;
}

bool URLDisplayFilter::IsHidden(const CURLItem& item, const CQueryItem* search) const
{
    if (IsHiddenBySearchRules(item, search))
        return true;
    if (!m_settings.m_bOnlyOneFromDomain || !search)
        return false;
    const auto host = HostOf(item.URL);
    if (!host)
        return false;
    // Walking the search's records, the first one of this host decides: shown when its URL is
    // this record's URL, hidden otherwise.
    const HostTable& table = FirstOfHost(search);
    const auto first = table.first.find(LowerCase(*host));
    return first != table.first.end() && first->second->URL != item.URL;
}

const URLDisplayFilter::HostTable& URLDisplayFilter::FirstOfHost(const CQueryItem* search) const
{
    // The count catches records added or removed, but not a changed field or a swap that leaves
    // the count equal; those need Invalidate.
    if (m_firstOfHost && m_firstOfHost->search == search && m_firstOfHost->count == search->URLItems.size())
        return *m_firstOfHost;
    HostTable table;
    table.search = search;
    table.count = search->URLItems.size();
    for (const auto& record : search->URLItems) {
        if (IsHiddenBySearchRules(*record, search))
            continue;
        // try_emplace leaves an existing entry alone, so the earliest record of a host stays.
        if (const auto host = HostOf(record->URL))
            table.first.try_emplace(LowerCase(*host), record.get());
    }
    m_firstOfHost = std::move(table);
    return *m_firstOfHost;
}

bool URLDisplayFilter::IsHiddenBySearchRules(const CURLItem& item, const CQueryItem* search) const
{
    if (IsHiddenByRules(item))
        return true;
    if (m_settings.m_problem != RecordProblem::DuplicateTitle || !search)
        return false;
    // Its own rule let it through: a page with a title. It is a duplicate when another page has it.
    const TitleTable& titles = Titles(search);
    const auto found = titles.pages.find(item.Title);
    // With two live pages titled "Home" the entry holds 2 and both are shown; a single one is
    // hidden. Deleted pages are not in the table, so a deleted record is hidden even if live pages
    // share its title.
    return found == titles.pages.end() || found->second.size() < 2 || item.Deleted == 1;
}

// The record itself is left out by address, not by content, so another record with equal fields
// still counts. The filter's settings play no part here.
std::vector<CURLItem*> URLDisplayFilter::OthersWithTitle(const CURLItem& item, const CQueryItem* search) const
{
    std::vector<CURLItem*> others;
    if (!search || item.Title.empty() || !RecordProblems::IsPage(item))
        return others;
    const TitleTable& titles = Titles(search);
    const auto found = titles.pages.find(item.Title);
    if (found != titles.pages.end())
        std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(others),
                     [&item](const CURLItem* page) { return page != &item; });
    return others;
}

const URLDisplayFilter::TitleTable& URLDisplayFilter::Titles(const CQueryItem* search) const
{
    if (m_titles && m_titles->search == search && m_titles->count == search->URLItems.size())
        return *m_titles;
    TitleTable table;
    table.search = search;
    table.count = search->URLItems.size();
    for (const auto& record : search->URLItems) {
        // Untitled pages are kept out, or they would all count as duplicates of each other.
        if (record->Deleted != 1 && !record->Title.empty() && RecordProblems::IsPage(*record))
            table.pages[record->Title].push_back(record.get());
    }
    m_titles = std::move(table);
    return *m_titles;
}
