#include "engine/CURLQueue.h"

void CURLQueue::Add(const std::string& url)
{
    m_urls.push_back(url);
    // Set once, when the queue fills: setting it again would wake its watchers for nothing.
    if (m_urls.size() == 1)
        m_notEmpty.Set();
}

std::string CURLQueue::TakeHead()
{
    std::string url = std::move(m_urls.front());
    m_urls.pop_front();
    if (m_urls.empty())
        m_notEmpty.Reset();
    return url;
}

void CURLQueue::Clear()
{
    m_notEmpty.Reset();
    m_urls.clear();
}
