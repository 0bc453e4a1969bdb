#pragma once

#include "store/CFilterSettings.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct CQueryItem;
struct CURLItem;

// The rules of the URL display filter: which records of the active search the URL list shows.
// The one-per-domain rule keeps, per host, the first record that the other rules let through, and
// the duplicate-title rule counts the titles of the search's pages; both tables are built once per
// change of the records or rules, so a whole list is tested in linear time.
class URLDisplayFilter
{
public:
    // Copies the settings and splits both texts into words, one per line.
    void SetSettings(const CFilterSettings& settings);
    const CFilterSettings& Settings() const { return m_settings; }
    const std::vector<std::string>& ShowWords() const { return m_showWords; }
    const std::vector<std::string>& HideWords() const { return m_hideWords; }

    // The record's own rules (hide deleted, kind of problem, same domain, hide words, show words).
    bool IsHiddenByRules(const CURLItem& item) const;
    // The record rules, then a title shared with another page of the search, then one record per
    // host among the search's records.
    bool IsHidden(const CURLItem& item, const CQueryItem* search) const;
    // The search's other pages (not deleted) with the record's title; none for a record that is no
    // page or has no title. A page that gets a title may bring one of them into the list.
    std::vector<CURLItem*> OthersWithTitle(const CURLItem& item, const CQueryItem* search) const;

    // Forgets the per-host and title tables; the records or the active search changed.
    void Invalidate()
    {
        m_firstOfHost.reset();
        m_titles.reset();
    }

    // The host of a URL as the filter sees it, letter case kept; nullopt when the URL does not
    // split into scheme, host and the rest.
    static std::optional<std::string> HostOf(const std::string& url);

private:
    struct HostTable {
        const CQueryItem* search = nullptr;
        size_t count = 0;
        std::unordered_map<std::string, const CURLItem*> first; // lower-case host -> first record
    };
    const HostTable& FirstOfHost(const CQueryItem* search) const;
    // The record rules and the duplicate-title rule: what the one-per-host rule chooses among.
    bool IsHiddenBySearchRules(const CURLItem& item, const CQueryItem* search) const;
    struct TitleTable {
        const CQueryItem* search = nullptr;
        size_t count = 0;
        std::unordered_map<std::string, std::vector<CURLItem*>> pages; // title -> its pages in list order
    };
    const TitleTable& Titles(const CQueryItem* search) const;

    CFilterSettings m_settings;
    std::vector<std::string> m_showWords;
    std::vector<std::string> m_hideWords;
    mutable std::optional<HostTable> m_firstOfHost;
    mutable std::optional<TitleTable> m_titles;
};
