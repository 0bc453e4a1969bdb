#pragma once

#include "engine/RecordURL.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

class NotifyTarget;

// The "fetch begins" reports of a pool's downloaders, carried to the user-interface thread without
// making each downloader wait for that thread. A downloader adds its URL with its record's ID and
// goes on; the first added while none waits posts one WM_DOWNLOAD_BEGIN with no downloader, whose
// handler takes every one waiting, in the order they were added. So the user-interface thread wakes once per turn of
// its loop, not once per fetch. The handler of a WM_DOWNLOAD_DONE takes the waiting ones first, so
// that a record always shows as loading before it shows as done.
//
// When the handler may have to ask the user before a fetch goes on (a limit question, which pauses
// the pool), the receiver says so, and the downloaders send their WM_DOWNLOAD_BEGIN and wait as before.
class FetchBeginNotices
{
public:
    explicit FetchBeginNotices(NotifyTarget& target) : m_target(target) {}
    FetchBeginNotices(const FetchBeginNotices&) = delete;
    FetchBeginNotices& operator=(const FetchBeginNotices&) = delete;

    // Called by a downloader before it connects. False when the receiver must answer first: the
    // downloader then sends its WM_DOWNLOAD_BEGIN and waits.
    bool Add(const RecordURL& target);

    // Called on the user-interface thread: the fetch that began first of those waiting.
    std::optional<RecordURL> TakeFirst();
    // Called on the user-interface thread: whether the next fetch to begin must wait for its
    // WM_DOWNLOAD_BEGIN.
    void SetAnswerNeeded(bool needed) { m_answerNeeded.store(needed); }

private:
    NotifyTarget& m_target;
    std::atomic<bool> m_answerNeeded{false};
    std::mutex m_mutex;
    std::deque<RecordURL> m_begun;
};
