/*
 * Reads the stored autosave minutes through one clamp, so the interval in milliseconds keeps the
 * same bounds: 60,000 to 86,400,000.
 */
#include "platform/AutoSavePeriod.h"

#include "platform/Settings.h"

#include <algorithm>

namespace AutoSavePeriod
{

int Minutes(const SettingsStore& settings)
{
    return std::clamp(settings.Get(Settings::AutoSaveMin), MinMinutes, MaxMinutes);
}

std::chrono::milliseconds Interval(const SettingsStore& settings)
{
    return std::chrono::minutes(Minutes(settings));
}

} // namespace AutoSavePeriod
