#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The headers of one answer that the downloader acts on. Every answer of a redirect chain brings
// its own: a status line starts them afresh.
struct ResponseHeaders {
    std::string contentType;
    // -1 when absent or not a whole non-negative number; INT64_MAX when too large to hold.
    int64_t contentLength = -1;
    // The body came compressed, so the Content-Length is not the page's.
    bool encoded = false;
    std::string location;
    // The Retry-After value as written; ParseRetryAfter reads it once the status is known.
    std::string retryAfter;
};

enum class HeaderLine { Status, Field, End };

// Reads one line of an answer's head, as libcurl hands it over (line end included), into headers:
// a status line ("HTTP/...") clears them, a header the downloader knows sets its field (values
// trimmed, names in any letter case), the blank line ends the head. Other lines are a Field that
// changes nothing.
HeaderLine ReadHeaderLine(std::string_view line, ResponseHeaders& headers);
