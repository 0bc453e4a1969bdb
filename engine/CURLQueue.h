#pragma once

#include "platform/Event.h"

#include <deque>
#include <string>

// The URLs waiting for a downloader, first in, first out, with an event set while any waits.
// It has no lock of its own: the dispatcher's lock guards it.
class CURLQueue
{
public:
    void Add(const std::string& url);
    // Removes and returns the first URL; the queue must not be empty.
    std::string TakeHead();
    void Clear();
    size_t Count() const { return m_urls.size(); }

    Event& NotEmptyEvent() { return m_notEmpty; }

private:
    std::deque<std::string> m_urls;
    Event m_notEmpty;
};
