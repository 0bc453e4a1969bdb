#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// What every request sends and what every answer must be for its body to be kept.
namespace DownloadRequest
{

inline constexpr std::array<std::string_view, 7> AcceptTypes = {
    "image/gif", "image/x-xbitmap", "image/jpeg", "image/pjpeg", "application/vnd.ms-excel", "application/msword",
    "*/*"};

inline constexpr std::array<std::string_view, 10> UserAgents = {
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 5.0; Windows 98; DigExt)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; Q312461)",
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows 98; Win 9x 4.90)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
};

inline constexpr long ConnectTimeoutMs = 120000;
inline constexpr long MaxRedirects = 10;
// The most of one page's body that is kept; the rest is read, counted and dropped.
inline constexpr size_t BodyCap = 16 * 1024 * 1024;
// The most of an answer that is not kept (a 404 page, an image) that is read and dropped so that
// its connection can serve the next fetch; a longer one closes the connection.
inline constexpr size_t DiscardLimit = 64 * 1024;

// The Accept header: the types in order, as one list.
std::string AcceptHeader();

// The first draw (0 to 32767) of a generator seeded with the time in seconds, so that every fetch
// that begins within the same second draws the same number. ChooseUserAgent seeds it once a second.
int DrawForSecond(std::time_t seconds);
// The table slot of a draw: slots 0 to 8 about equally likely, slot 9 only for 32767.
int UserAgentSlot(int draw);
// The user agent of a fetch: the configured one, else the table's for this second.
std::string ChooseUserAgent(const std::string& configured, std::time_t now);

// A body is kept only for status 200 with a Content-Type containing "text/", letter case as written.
bool IsTextPage(long status, std::string_view contentType);

// The media type of a Content-Type value: without its parameters and spaces, lower-cased; "" for none.
std::string MediaType(std::string_view contentType);

// The current time as records keep it: UTC, ISO 8601, whole seconds ("2026-12-18T04:40:10Z").
std::string FetchTimeNow();

// A Content-Length as a page length: unknown (negative) stays -1, too large is clamped.
int32_t ClampLength(int64_t length);

} // namespace DownloadRequest
