/*
 * Turns the stored autosave minutes into a timer interval, clamped so that the result stays
 * between MinMinutes and MaxMinutes.
 */
#include "shell/AutoSavePeriod.h"

#include "shell/Settings.h"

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
