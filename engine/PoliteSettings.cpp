/*
 * Builds a user agent from text the user typed, cleaning that text first and falling back to a
 * default when nothing survives.
 */
#include "engine/PoliteSettings.h"

#include <algorithm>

namespace PoliteSettings
{

namespace
{

constexpr size_t MaxAgentInfo = 200;

std::string SafeAgentInfo(const std::string& info)
{
    std::string safe;
    // Tabs and line breaks become spaces, so "a\tb" stays two words; other rejected characters
    // vanish without a gap.
    for (const char c : info) {
        if (c >= 0x20 && c <= 0x7E && c != '(' && c != ')' && c != '\\')
            safe += c;
        else if (c == '\t' || c == '\r' || c == '\n')
            safe += ' ';
    }
    const auto first = safe.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    safe = safe.substr(first, safe.find_last_not_of(' ') - first + 1);
    if (safe.size() > MaxAgentInfo)
        safe.resize(MaxAgentInfo);
    return safe;
}

} // namespace

std::string BrenvaleUserAgent(const std::string& info)
{
    std::string shown = SafeAgentInfo(info);
    if (shown.empty())
        shown = DefaultAgentInfo;
    return std::string("Brenvale/") + BRENVALE_VERSION + " (+" + shown + ")";
}

} // namespace PoliteSettings
