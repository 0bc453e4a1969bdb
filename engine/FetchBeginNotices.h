#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

class NotifyTarget;

// The "fetch begins" reports of a pool's downloaders, carried to the user-interface thread without
// making each downloader wait for that thread. A downloader adds its URL and goes on; the first URL
// added while none waits posts one 1044 with no downloader, whose handler takes every URL waiting,
// in the order they were added. So the user-interface thread wakes once per turn of its loop, not
// once per fetch. The handler of a 1045 takes the waiting ones first, so that a record always shows
// as loading before it shows as done.
//
// When the handler may have to ask the user before a fetch goes on (a limit question, which pauses
// the pool), the receiver says so, and the downloaders send their 1044 and wait as before.
class FetchBeginNotices
{
public:
    explicit FetchBeginNotices(NotifyTarget& target) : m_target(target) {}
    FetchBeginNotices(const FetchBeginNotices&) = delete;
    FetchBeginNotices& operator=(const FetchBeginNotices&) = delete;

    // Called by a downloader before it connects. False when the receiver must answer first: the
    // downloader then sends its 1044 and waits.
    bool Add(const std::string& url);

    // Called on the user-interface thread: the URL that began first of those waiting.
    std::optional<std::string> TakeFirst();
    // Called on the user-interface thread: whether the next fetch to begin must wait for its 1044.
    void SetAnswerNeeded(bool needed) { m_answerNeeded.store(needed); }

private:
    NotifyTarget& m_target;
    std::atomic<bool> m_answerNeeded{false};
    std::mutex m_mutex;
    std::deque<std::string> m_urls;
};
