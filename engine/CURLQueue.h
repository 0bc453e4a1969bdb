#pragma once

#include "engine/RecordURL.h"
#include "platform/Event.h"

#include <deque>

// The URLs waiting for a downloader, each with its record's ID, first in, first out, with an event
// set while any waits.
// It has no lock of its own: the dispatcher's lock guards it.
class CURLQueue
{
public:
    void Add(const RecordURL& target);
    // Removes and returns the first URL; the queue must not be empty.
    RecordURL TakeHead();
    void Clear();
    size_t Count() const { return m_urls.size(); }

    Event& NotEmptyEvent() { return m_notEmpty; }

private:
    std::deque<RecordURL> m_urls;
    Event m_notEmpty;
};
