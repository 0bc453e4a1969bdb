#include "engine/FetchBeginNotices.h"

#include "platform/NotifyTarget.h"

bool FetchBeginNotices::Add(const RecordURL& target)
{
    if (m_answerNeeded.load())
        return false;
    bool first = false;
    {
        std::lock_guard lock(m_mutex);
        first = m_begun.empty();
        m_begun.push_back(target);
    }
    // A URL added while others wait is taken with them: their message is still to be handled.
    if (first)
        m_target.Post(WM_DOWNLOAD_BEGIN, nullptr);
    return true;
}

std::optional<RecordURL> FetchBeginNotices::TakeFirst()
{
    std::lock_guard lock(m_mutex);
    if (m_begun.empty())
        return std::nullopt;
    RecordURL target = std::move(m_begun.front());
    m_begun.pop_front();
    return target;
}
