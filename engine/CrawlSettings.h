#pragma once

#include "engine/CDownloadSettings.h"
#include "platform/Settings.h"
#include "records/OutsideLinks.h"

#include <chrono>
#include <optional>
#include <string>

// The crawl's settings as the user chose them: read once from the settings store, changed as a
// value (brenvale-cli's options for one run) and handed to the controller in one call
// (CCrawlController::ApplySettings). Every stored number is held to its row's range.
struct CrawlSettings {
    int32_t pagesPerDomain = Settings::NumPages.defaultValue;
    OutsideLinks outsideLinks = OutsideLinks::Follow;
    bool checkResources = false;                      // images, scripts and style sheets of a page are requested too
    int poolSize = Settings::NumThreads.defaultValue; // downloaders
    bool autoSave = true;
    std::chrono::minutes autoSavePeriod{Settings::AutoSaveMin.defaultValue};
    // The user agent follows these two: "Brenvale/VERSION (+agentInfo)", or the system's agent.
    bool identifyAsBrenvale = false;
    std::string agentInfo;
    FetchSettings fetch;

    bool operator==(const CrawlSettings&) const = default;

    static CrawlSettings Read(const SettingsStore& settings);
};

// One run's choices over the settings (brenvale-cli crawl's options); none: the setting's.
struct CrawlRunOptions {
    std::optional<int> poolSize;
    std::optional<int32_t> pagesPerDomain;
    std::optional<OutsideLinks> outsideLinks;
    bool https = false;                // on for this run; off leaves the setting
    std::optional<std::string> caFile; // a file's name as the system spells it
    std::optional<bool> compressed;
    std::optional<bool> respectRobots;
    std::optional<int32_t> hostDelayMs;
    std::optional<bool> honourRetryAfter;
    std::optional<bool> identifyAsBrenvale;
    std::optional<std::string> agentInfo;
};

// settings with the run's choices on top; the settings store is left as it is.
CrawlSettings WithRunOptions(CrawlSettings settings, const CrawlRunOptions& options);
