#include "engine/DownloadRequest.h"

#include <QByteArray>
#include <atomic>
#include <ctime>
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
    // The first draw of a well-mixed generator seeded with the second, so that neighbouring
    // seconds do not draw neighbouring numbers.
    std::mt19937 generator(static_cast<uint32_t>(seconds));
    return static_cast<int>(generator() % 32768);
}

namespace
{

// The draw of the second the last pick fell in: the generator is seeded once a second, not once
// a fetch. One word, so that every worker reads and replaces it without a lock: the second plus
// one (zero: none yet) above the 15 bits of the draw.
std::atomic<uint64_t> g_lastDraw{0};

int DrawForSecondOnce(std::time_t seconds)
{
    const uint64_t key = (static_cast<uint64_t>(seconds) + 1) << 15;
    const uint64_t last = g_lastDraw.load(std::memory_order_relaxed);
    if ((last & ~uint64_t(32767)) == key)
        return static_cast<int>(last & 32767);
    const int draw = DrawForSecond(seconds);
    g_lastDraw.store(key | static_cast<uint64_t>(draw), std::memory_order_relaxed);
    return draw;
}

} // namespace

int UserAgentSlot(int draw)
{
    return draw * 9 / 32767;
}

std::string ChooseUserAgent(const std::string& configured, std::time_t now)
{
    if (!configured.empty())
        return configured;
    return std::string(UserAgents[static_cast<size_t>(UserAgentSlot(DrawForSecondOnce(now)))]);
}

bool IsTextPage(long status, std::string_view contentType)
{
    return status == 200 && contentType.find("text/") != std::string_view::npos;
}

std::string MediaType(std::string_view contentType)
{
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    return QByteArray(type.data(), qsizetype(type.size())).trimmed().toLower().toStdString();
}

std::string FetchTimeNow()
{
    // Once per fetch on every worker: the C library's UTC calendar, which reads no time zone.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts));
}

int32_t ClampLength(int64_t length)
{
    if (length < 0)
        return -1;
    return length > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(length);
}

} // namespace DownloadRequest
