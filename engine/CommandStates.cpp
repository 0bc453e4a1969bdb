/*
 * Turns a snapshot of the crawl and the active search into what the main frame shows: the enabled
 * and checked state of a command, and the texts of the status panes. The functions work from their
 * arguments alone and keep nothing between calls, so a result is only as fresh as the status or
 * counts passed in. The texts are built with snprintf in fixed local buffers and returned as
 * strings.
 */
#include "engine/CommandStates.h"

#include "platform/CommandIds.h"
#include "records/CQueryItem.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace CommandStates
{

bool FrameState(CommandState& state, const CrawlStatus& crawl, const CQueryItem* activeSearch)
{
    // False when activeSearch is null, so the Clear rule below can dereference the pointer after
    // its &&.
    const bool idleWithSearch = activeSearch && !crawl.crawling;
    // The check mark is cleared before the switch, so it is reset even for a command that ends in
    // false; enabled is left as it was in that case.
    state.checked = false;
    switch (state.id) {
    case Command::Start:
    case Command::DeleteSearch:
    case Command::DeleteSelected:
    case Command::DeleteURL:
        state.enabled = idleWithSearch;
        return true;
    case Command::NewSearch:
    case Command::Settings:
        state.enabled = !crawl.crawling;
        return true;
    case Command::Pause:
        state.enabled = crawl.crawling;
        state.checked = crawl.paused;
        return true;
    case Command::Stop:
        state.enabled = crawl.crawling;
        return true;
    case Command::Clear:
        // An active search without records has nothing to clear, so the command stays disabled
        // even when no crawl runs.
        state.enabled = idleWithSearch && !activeSearch->URLItems.empty();
        return true;
    case Command::SearchProperties:
        state.enabled = activeSearch != nullptr;
        return true;
    case Command::EditFilter:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}

std::string StateMessage(const CrawlStatus& crawl)
{
    // The order decides when several flags are set: stopping wins over paused, and paused over
    // crawling. A paused crawl that is being stopped therefore reads as stopping.
    if (crawl.stopping)
        return "Stopping search... Please wait";
    if (crawl.paused)
        return "Paused search";
    if (crawl.crawling)
        return "Starting search...";
    return "Ready";
}

namespace
{

// Both numbers are always passed; a format with a single %lld ignores the second, which printf
// allows. Text beyond 127 characters would be cut.
std::string Format(const char* format, long long a, long long b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Bytes in the largest unit of 1024 that keeps a whole number in front, with one decimal.
std::string ByteSizeText(int64_t bytes)
{
    // A negative count reads as "0 bytes".
    if (bytes < 1024)
        return std::to_string(std::max<int64_t>(0, bytes)) + " bytes";
    static constexpr const char* Units[] = {"KB", "MB", "GB", "TB"};
    double size = double(bytes) / 1024;
    // The loop stops at TB, so larger sizes just get a larger number there. For example 1536 bytes
    // give "1.5 KB", and 1048575 bytes start as 1023.999 KB, pass the limit and give "1.0 MB".
    size_t unit = 0;
    // 1023.96 KB would print as "1024.0 KB": it is 1.0 MB.
    while (size >= 1023.95 && unit + 1 < std::size(Units)) {
        size /= 1024;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", size, Units[unit]);
    return text;
}

} // namespace

std::string PagesSelectedText(int64_t shown, int64_t total)
{
    return Format("Pages selected: %lld of %lld", shown, total);
}

std::string CrawlProgressText(const CrawlProgress& progress)
{
    char text[200];
    std::snprintf(text, sizeof text, "Waiting: %lld  Done: %lld  ", static_cast<long long>(progress.waiting),
                  static_cast<long long>(progress.done));
    // Copied out now because the same buffer is filled again for the failure part below.
    std::string line = text;
    // Only a crawl that checks says so.
    if (progress.checked > 0)
        line += "Checked: " + std::to_string(progress.checked) + "  ";
    std::snprintf(text, sizeof text, "Failed: %lld  %.1f pages/s", static_cast<long long>(progress.failed),
                  progress.pagesPerSecond);
    return line + text;
}

std::string PagesVisitedText(int64_t visited, int64_t total, int64_t checked)
{
    std::string text = Format("Pages visited: %lld of %lld", visited, total);
    if (checked > 0)
        text += ", checked: " + std::to_string(checked);
    return text;
}

std::string DownloadedText(int64_t kbytes)
{
    return Format("Downloaded Kbytes: %lld", kbytes);
}

std::string TrafficText(const CrawlProgress& progress)
{
    // One positive count is enough for the text; the other then reads as "0 bytes".
    if (progress.receivedBytes <= 0 && progress.decodedBytes <= 0)
        return {};
    return ByteSizeText(progress.receivedBytes) + " received for " + ByteSizeText(progress.decodedBytes) + " of pages";
}

std::string ElapsedText(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Drops whole days: 90061 seconds leave 3661, shown as 01:01:01.
    const int64_t inDay = seconds % 86400;
    char text[64];
    std::snprintf(text, sizeof text, "Elapsed time: %02lld:%02lld:%02lld", static_cast<long long>(inDay / 3600),
                  static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
    return text;
}

std::string ElapsedText(const CQueryItem& search)
{
    // An EndTime earlier than StartTime gives a negative span, which the other overload shows as
    // 00:00:00.
    return ElapsedText(static_cast<int64_t>(search.EndTime) - static_cast<int64_t>(search.StartTime));
}

} // namespace CommandStates
