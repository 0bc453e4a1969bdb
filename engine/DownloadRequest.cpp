#include "engine/DownloadRequest.h"

#include <limits>
#include <random>

namespace DownloadRequest
{

std::string AcceptHeader()
{
    std::string header = "Accept: ";
    for (size_t i = 0; i < AcceptTypes.size(); ++i) {
        if (i > 0)
            header += ", ";
        header += AcceptTypes[i];
    }
    return header;
}

int DrawForSecond(std::time_t seconds)
{
    // Seeded afresh for each pick. The first draw of a well-mixed generator, so that neighbouring
    // seconds do not draw neighbouring numbers.
    std::mt19937 generator(static_cast<uint32_t>(seconds));
    return static_cast<int>(generator() % 32768);
}

int UserAgentSlot(int draw)
{
    return draw * 9 / 32767;
}

std::string ChooseUserAgent(const std::string& configured, std::time_t now)
{
    if (!configured.empty())
        return configured;
    return std::string(UserAgents[static_cast<size_t>(UserAgentSlot(DrawForSecond(now)))]);
}

bool IsTextPage(long status, std::string_view contentType)
{
    return status == 200 && contentType.find("text/") != std::string_view::npos;
}

int32_t ClampLength(int64_t length)
{
    if (length < 0)
        return -1;
    return length > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(length);
}

} // namespace DownloadRequest
