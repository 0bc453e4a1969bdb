#pragma once

#include <string>

// The user agent of the "Polite crawling" group's "identify as Brenvale" (its rows are in
// platform/Settings.h).
namespace PoliteSettings
{

// What the honest user agent points to when the user gave nothing.
inline constexpr const char* DefaultAgentInfo = "the Brenvale user guide, Polite crawling";

// "Brenvale/VERSION (+info)". info comes from the user and goes into a request header, so only
// printable ASCII stays (no line breaks, no parentheses or backslashes that would end the comment),
// cut to 200 characters; nothing left means the default.
std::string BrenvaleUserAgent(const std::string& info);

} // namespace PoliteSettings
