#pragma once

#include <chrono>

class SettingsStore;

// "AutoSaveMin": how often a crawl saves, from a minute to a day. The crawl, the settings sheet and
// the command-line tool all read it here; a stored value outside the range (a hand-edited file, an
// empty box saved while autosave was off) is clamped, so it never means "continuously" and never
// overflows a timer.
namespace AutoSavePeriod
{

inline constexpr int MinMinutes = 1;
inline constexpr int MaxMinutes = 1440;

int Minutes(const SettingsStore& settings);
std::chrono::milliseconds Interval(const SettingsStore& settings);

} // namespace AutoSavePeriod
