#pragma once

#include "engine/CHttpDownloader.h"
#include "platform/HeadlessMessageLoop.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Records the crawl messages a headless loop handles, with what the sending downloader showed at
// that moment, and runs an optional reaction. Used on the loop's thread only.
class MessageLog
{
public:
    struct Entry {
        int message = 0;
        std::string url;
        URLCode errorCode = URLCode::Ok;
        std::string body;
        int32_t length = 0;
    };
    using Reaction = std::function<void(int message, CHttpDownloader* downloader)>;

    explicit MessageLog(HeadlessMessageLoop& loop)
    {
        loop.SetMessageHandler([this](int message, CHttpDownloader* downloader) {
            Entry entry;
            entry.message = message;
            if (downloader) {
                entry.url = downloader->URL();
                entry.errorCode = downloader->ErrorCode();
                entry.body = downloader->Body();
                entry.length = downloader->Length();
            }
            entries.push_back(entry);
            if (reaction)
                reaction(message, downloader);
        });
    }

    std::vector<int> Messages() const
    {
        std::vector<int> messages;
        for (const Entry& entry : entries)
            messages.push_back(entry.message);
        return messages;
    }
    int Count(int message) const
    {
        return int(std::count_if(entries.begin(), entries.end(),
                                 [message](const Entry& entry) { return entry.message == message; }));
    }
    std::vector<Entry> Of(int message) const
    {
        std::vector<Entry> found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                     [message](const Entry& entry) { return entry.message == message; });
        return found;
    }

    std::vector<Entry> entries;
    Reaction reaction;
};

// Handles messages for the whole duration, for checks that something does not happen.
inline void PumpFor(HeadlessMessageLoop& loop, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
        loop.Pump(std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
}

// Handles messages until condition holds, looking again every few milliseconds; false on timeout.
inline bool PumpUntil(HeadlessMessageLoop& loop, const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        loop.Pump(std::chrono::milliseconds(2));
    }
    return true;
}
