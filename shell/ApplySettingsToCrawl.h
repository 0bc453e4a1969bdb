#pragma once

class CCrawlController;
class CrawlHost;
class Prompter;
class SettingsStore;
struct ListFilePaths;

// After the settings sheet's OK: hands the stored settings to the running crawl machinery. The
// pages per domain, the autosave timer (running from now on when enabled), the connection, the fetch
// time limit and the number of downloaders (the pool is rebuilt; it is idle, since the sheet opens
// only between crawls), and the download filter lists from their files.
void ApplySettingsToCrawl(CCrawlController& controller, CrawlHost& host, const SettingsStore& settings,
                          const ListFilePaths& lists, Prompter& prompter);
