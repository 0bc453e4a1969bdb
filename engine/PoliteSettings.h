#pragma once

#include "engine/CDownloadSettings.h"
#include "platform/SettingsStore.h"

#include <string>

// The "Polite crawling" group of the General settings page. Every item is off by default, which
// keeps the crawl as it is without them.
namespace Settings
{
inline constexpr IntSetting RespectRobots{"Settings\\General", "RespectRobots", 0};
inline constexpr IntSetting HostDelayMs{"Settings\\General", "HostDelayMs", 0};
inline constexpr IntSetting HonourRetryAfter{"Settings\\General", "HonourRetryAfter", 0};
inline constexpr IntSetting IdentifyAsBrenvale{"Settings\\General", "IdentifyAsBrenvale", 0};
inline constexpr StringSetting AgentInfo{"Settings\\General", "AgentInfo", ""};
} // namespace Settings

namespace PoliteSettings
{

// The longest delay the page and the command line accept: one minute.
inline constexpr int MaxHostDelayMs = 60000;
// What the honest user agent points to when the user gave nothing.
inline constexpr const char* DefaultAgentInfo = "the Brenvale user guide, Polite crawling";

// "Brenvale/VERSION (+info)". info comes from the user and goes into a request header, so only
// printable ASCII stays (no line breaks, no parentheses or backslashes that would end the comment),
// cut to 200 characters; nothing left means the default.
std::string BrenvaleUserAgent(const std::string& info);

// The politeness and the user agent the settings ask for, written into download: the system's
// agent (normally none, so each fetch draws one) unless the crawler identifies itself.
void Apply(CDownloadSettings& download, const SettingsStore& settings);

} // namespace PoliteSettings
