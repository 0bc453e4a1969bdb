/*
 * Turns the head of an HTTP answer, fed line by line, into the few fields kept in ResponseHeaders.
 * A line is tried against one header name after another, and the first match stores what it needs
 * by value, so the line's buffer may be reused. When a header repeats within one answer, the later
 * line overwrites the earlier.
 */
#include "engine/ResponseHeaders.h"

#include "records/URLText.h"

#include <charconv>
#include <optional>

namespace
{

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A header's value when the line is that header, else nullopt.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name)
{
    // The size test comes first so that the index stays inside the line. The colon must follow the
    // name directly, so "Content-Type-X: a" is not taken for Content-Type.
    if (line.size() <= name.size() || line[name.size()] != ':' || !StartsWithNoCase(line, name))
        return std::nullopt;
    return Trim(line.substr(name.size() + 1));
}

int64_t ParseContentLength(std::string_view value)
{
    int64_t length = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error == std::errc::result_out_of_range)
        return INT64_MAX;
    // A partly read number counts as none: "12 bytes" stops after "12" and gives -1, as does an
    // empty value.
    if (error != std::errc() || end != value.data() + value.size() || length < 0)
        return -1;
    return length;
}

} // namespace

HeaderLine ReadHeaderLine(std::string_view line, ResponseHeaders& headers)
{
    if (StartsWithNoCase(line, "HTTP/")) {
        headers = {};
        return HeaderLine::Status;
    }
    if (const auto encoding = HeaderValue(line, "Content-Encoding"))
        headers.encoded = !encoding->empty() && !EqualNoCase(*encoding, "identity");
    else if (const auto retry = HeaderValue(line, "Retry-After"))
        headers.retryAfter = *retry;
    else if (const auto type = HeaderValue(line, "Content-Type"))
        headers.contentType = *type;
    else if (const auto length = HeaderValue(line, "Content-Length"))
        headers.contentLength = ParseContentLength(*length);
    else if (const auto location = HeaderValue(line, "Location"))
        headers.location = *location;
    else if (Trim(line).empty())
        return HeaderLine::End;
    return HeaderLine::Field;
}
