#pragma once

#include "platform/SettingsStore.h"

// Every value of the per-user settings store with its section, name and default.
namespace Settings
{

inline constexpr IntSetting LeftPaneHeight{"CMainFrame", "LeftPaneHeight", 250};
inline constexpr IntSetting LeftPaneWeight{"CMainFrame", "LeftPaneWeight", 200};
inline constexpr IntSetting Maximized{"CMainFrame", "WS_MAXIMIZE", 0};
inline constexpr IntSetting Minimized{"CMainFrame", "WS_MINIMIZE", 0};
inline constexpr IntSetting WindowLeft{"CMainFrame", "left", 20};
inline constexpr IntSetting WindowTop{"CMainFrame", "top", 20};
inline constexpr IntSetting WindowRight{"CMainFrame", "right", 820};
inline constexpr IntSetting WindowBottom{"CMainFrame", "bottom", 620};

inline constexpr StringSetting LastActiveSearch{"Settings", "Last Active Search", ""};

// One default for the crawl, the settings page, the guide and brenvale-cli: what a crawl has always
// used when nothing is stored.
inline constexpr int MaxPagesPerHost = 200;
inline constexpr IntSetting NumPages{"Settings\\General", "NumPages", 10, 1, MaxPagesPerHost};
// What a crawl does with links to other sites than the start URL's: an OutsideLinks value.
inline constexpr IntSetting OutsideLinksChoice{"Settings\\General", "OutsideLinks", 0, 0, 2};
// Off: images, scripts and style sheets of a page are not requested.
inline constexpr IntSetting CheckResources{"Settings\\General", "CheckResources", 0, 0, 1};
// How often a crawl saves, from a minute to a day: a stored value outside (a hand-edited file, an
// empty box saved while autosave was off) never means "continuously" and never overflows a timer.
inline constexpr IntSetting AutoSaveMin{"Settings\\General", "AutoSaveMin", 5, 1, 1440};
inline constexpr IntSetting AutoSaveEnabled{"Settings\\General", "AutoSaveEnabled", 1};

// The "Polite crawling" group of the General page. Every item is off by default, which keeps the
// crawl as it is without them.
inline constexpr IntSetting RespectRobots{"Settings\\General", "RespectRobots", 0};
// The least milliseconds between two requests to one host; the page and the command line accept up
// to a minute.
inline constexpr int MaxHostDelayMs = 60000;
inline constexpr IntSetting HostDelayMs{"Settings\\General", "HostDelayMs", 0, 0, MaxHostDelayMs};
inline constexpr IntSetting HonourRetryAfter{"Settings\\General", "HonourRetryAfter", 0};
inline constexpr IntSetting IdentifyAsBrenvale{"Settings\\General", "IdentifyAsBrenvale", 0};
inline constexpr StringSetting AgentInfo{"Settings\\General", "AgentInfo", ""};

// The workers the settings page allows; brenvale-cli's --threads may ask for more, for one run.
inline constexpr int MaxThreads = 50;
inline constexpr IntSetting NumThreads{"Settings\\Internet", "NumThreads", 8, 1, MaxThreads};
inline constexpr IntSetting UsePreconfigProxy{"Settings\\Internet", "UsePreconfigProxy", 1};
inline constexpr StringSetting ProxyServer{"Settings\\Internet", "ProxyServer", ""};
// Off: https addresses end with URLCode::UnsupportedScheme and https links are not followed.
inline constexpr IntSetting AllowHTTPS{"Settings\\Internet", "AllowHTTPS", 0};
// A file of certificate authorities (PEM) that verifies https servers, such as an intranet's own;
// empty: the system's.
inline constexpr StringSetting TrustedCertificates{"Settings\\Internet", "TrustedCertificatesFile", ""};
// On: every request names the encodings libcurl decodes (Accept-Encoding), so that servers may
// send pages compressed. Records and limits count the pages as decoded either way.
inline constexpr IntSetting AskCompressed{"Settings\\Internet", "AskCompressed", 1, 0, 1};
// Seconds a whole fetch may take before it ends as a time-out, so no server can hold a crawl open.
// A day: longer than any page takes, short enough to notice a server that never ends.
inline constexpr int LongestFetchTimeLimit = 86400;
inline constexpr IntSetting FetchTimeLimit{"Settings\\Internet", "FetchTimeLimit", 300, 1, LongestFetchTimeLimit};
// The search endpoints the start URLs of the search services point at.
inline constexpr StringSetting GoogleHost{"Settings\\Internet", "GoogleHost", "www.google.com"};
inline constexpr StringSetting YahooHost{"Settings\\Internet", "YahooHost", "search.yahoo.com"};

inline constexpr IntSetting HideDeletedURL{"Settings\\Filter", "HideDeletedURL", 1};
inline constexpr IntSetting OnlySameDomain{"Settings\\Filter", "OnlySameDomain", 0};
inline constexpr IntSetting OnlyOneFromDomain{"Settings\\Filter", "OnlyOneFromDomain", 0};
// The kind of problem the display filter shows (a RecordProblem). The value keeps its earlier name:
// the earlier switch "only failed" stored 1 for on, which reads as broken links.
inline constexpr IntSetting ShownProblem{"Settings\\Filter", "OnlyFailedURL", 0, 0, 6};
inline constexpr IntSetting IsUsed{"Settings\\Filter", "IsUsed", 0};

// A list's column layout (views/ListColumnLayout), in its view's section: numbers by column,
// comma-separated, so that a list that gains a column keeps the layout of the others.
struct ColumnLayoutSettings {
    StringSetting widths;
    StringSetting order;
    StringSetting hidden;
    IntSetting sortColumn; // -1: not sorted
    IntSetting sortOrder;  // 1: descending
};
inline constexpr ColumnLayoutSettings URLListColumns{{"CURLListView", "ColumnWidths", ""},
                                                     {"CURLListView", "ColumnOrder", ""},
                                                     {"CURLListView", "HiddenColumns", ""},
                                                     {"CURLListView", "SortColumn", -1},
                                                     {"CURLListView", "SortOrder", 0}};

} // namespace Settings
