#include "engine/CURLQueue.h"

void CURLQueue::Add(const RecordURL& target)
{
    m_urls.push_back(target);
    // Set once, when the queue fills: setting it again would wake its watchers for nothing.
    if (m_urls.size() == 1)
        m_notEmpty.Set();
}

RecordURL CURLQueue::TakeHead()
{
    RecordURL target = std::move(m_urls.front());
    m_urls.pop_front();
    if (m_urls.empty())
        m_notEmpty.Reset();
    return target;
}

void CURLQueue::Clear()
{
    m_notEmpty.Reset();
    m_urls.clear();
}
