#include "engine/FetchBeginNotices.h"

#include "platform/NotifyTarget.h"

bool FetchBeginNotices::Add(const std::string& url)
{
    if (m_answerNeeded.load())
        return false;
    bool first = false;
    {
        std::lock_guard lock(m_mutex);
        first = m_urls.empty();
        m_urls.push_back(url);
    }
    // A URL added while others wait is taken with them: their message is still to be handled.
    if (first)
        m_target.Post(WM_DOWNLOAD_BEGIN, nullptr);
    return true;
}

std::optional<std::string> FetchBeginNotices::TakeFirst()
{
    std::lock_guard lock(m_mutex);
    if (m_urls.empty())
        return std::nullopt;
    std::string url = std::move(m_urls.front());
    m_urls.pop_front();
    return url;
}
