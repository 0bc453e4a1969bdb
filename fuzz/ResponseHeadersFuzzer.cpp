// libFuzzer target for an answer's head as the downloader reads it: status lines, header lines
// and the blank line, one per line of the input, each handed over with its line end as libcurl
// does. What the downloader then takes from the headers (media type, charset, length, whether the
// page is kept) is read too, with the status of the last status line.

#include "engine/DownloadRequest.h"
#include "engine/PageCharset.h"
#include "engine/ResponseHeaders.h"
#include "fuzz/FuzzSupport.h"
#include "records/URLText.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{

std::vector<std::string> Lines(std::string_view input)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < input.size()) {
        const size_t end = std::min(input.find('\n', start), input.size() - 1);
        lines.emplace_back(input.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

// The status code of a status line as libcurl reads it: three digits after the first space.
long StatusOf(std::string_view line)
{
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4)
        return 0;
    long status = 0;
    for (const char c : line.substr(space + 1, 3)) {
        if (c < '0' || c > '9')
            return 0;
        status = status * 10 + (c - '0');
    }
    return status;
}

struct Reading {
    ResponseHeaders headers;
    long status = 0;
    size_t lastStatusLine = 0; // index after the last status line, 0 when none came
};

Reading ReadAll(const std::vector<std::string>& lines)
{
    Reading reading;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (ReadHeaderLine(lines[i], reading.headers) == HeaderLine::Status) {
            reading.status = StatusOf(lines[i]);
            reading.lastStatusLine = i + 1;
        }
    }
    return reading;
}

bool SameHeaders(const ResponseHeaders& a, const ResponseHeaders& b)
{
    return a.contentType == b.contentType && a.contentLength == b.contentLength && a.encoded == b.encoded &&
           a.location == b.location && a.retryAfter == b.retryAfter;
}

bool IsTrimmed(std::string_view value)
{
    const std::string_view blanks = " \t\r\n";
    return value.empty() || (blanks.find(value.front()) == std::string_view::npos &&
                             blanks.find(value.back()) == std::string_view::npos);
}

// The header's name (up to the first ':') in upper case, the rest as it was.
std::string UpperName(const std::string& line)
{
    std::string upper = line;
    for (size_t i = 0; i < upper.size() && upper[i] != ':'; ++i) {
        if (upper[i] >= 'a' && upper[i] <= 'z')
            upper[i] = char(upper[i] - 'a' + 'A');
    }
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(input);
    const Reading reading = ReadAll(lines);
    const ResponseHeaders& headers = reading.headers;

    for (const std::string* value : {&headers.contentType, &headers.location, &headers.retryAfter}) {
        fuzz::Check(IsTrimmed(*value), "a value is trimmed");
        fuzz::Check(input.find(*value) != std::string_view::npos, "a value is a piece of the answer");
    }
    fuzz::Check(headers.contentLength >= -1, "a length is known or -1");

    // Each answer of a redirect chain brings its own headers: the last one's are read alone.
    const std::vector<std::string> lastAnswer(lines.begin() + std::ptrdiff_t(reading.lastStatusLine), lines.end());
    fuzz::Check(SameHeaders(ReadAll(lastAnswer).headers, headers), "an answer's headers are its own");

    // Header names are matched in any letter case.
    std::vector<std::string> upper;
    for (const std::string& line : lines)
        upper.push_back(UpperName(line));
    fuzz::Check(SameHeaders(ReadAll(upper).headers, headers), "header names in any letter case");

    const std::string media = DownloadRequest::MediaType(headers.contentType);
    fuzz::Check(media == LowerCase(media) && media.find(';') == std::string::npos && IsTrimmed(media),
                "a media type is lower-cased, trimmed and without parameters");
    const std::string charset = CharsetFromContentType(headers.contentType);
    fuzz::Check(IsTrimmed(charset) && headers.contentType.find(charset) != std::string::npos,
                "a charset is a trimmed piece of the Content-Type");
    if (DownloadRequest::IsTextPage(reading.status, headers.contentType))
        fuzz::Check(reading.status == 200, "only an answer with status 200 is kept");
    const int32_t length = DownloadRequest::ClampLength(headers.contentLength);
    fuzz::Check(length >= -1 && (length == -1) == (headers.contentLength == -1), "a page length keeps unknown");
    return 0;
}
