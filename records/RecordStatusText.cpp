/*
 * Turns a record's State, Code and Status into failure tests and into text. Status is the HTTP
 * answer and Code the program's own result, and a record can carry both. The tests build on
 * IsBrokenLink, which takes a status as the outcome only when the fetch itself ended well; the
 * texts build on StatusText and ErrorMeaning. An empty string means there is nothing to say, and
 * callers here rely on that to leave a part out.
 */
#include "records/RecordStatusText.h"

#include "records/CURLItem.h"
#include "records/URLText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace RecordStatusText
{

const char* const HttpsOffHint =
    "https pages are off: turn them on with Tools > Settings..., Internet page, \"Fetch https pages\".";

std::string ReasonPhrase(int32_t status)
{
    // The size must match the number of entries. With a larger one the rest would be filled with
    // status 0 and a null phrase, and looking up 0 would build a string from null.
    static constexpr std::array<std::pair<int32_t, const char*>, 41> phrases{{
        {100, "Continue"},
        {101, "Switching Protocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {429, "Too Many Requests"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    }};
    const auto found =
        std::find_if(phrases.begin(), phrases.end(), [status](const auto& p) { return p.first == status; });
    return found == phrases.end() ? std::string() : std::string(found->second);
}

std::string StatusText(int32_t status)
{
    // 0 stands for a record without an HTTP status, so it gives no text instead of "0".
    if (status == 0)
        return {};
    const std::string phrase = ReasonPhrase(status);
    return phrase.empty() ? std::to_string(status) : std::to_string(status) + " " + phrase;
}

// The meanings start in lower case because ErrorText puts them after a number; URLCodeMeaning
// raises the first letter itself. Every code but Ok gives some text, since the default takes those
// without a case of their own.
std::string ErrorMeaning(URLCode code)
{
    switch (code) {
    case URLCode::Ok:
        return {};
    case URLCode::OfflineCancelled:
        return "the question whether to go online was cancelled";
    case URLCode::Timeout:
        return "the request timed out";
    case URLCode::InternalError:
        return "the request failed";
    case URLCode::UnsupportedScheme:
        return "the address is not an http address the program fetches";
    case URLCode::NameNotResolved:
        return "the server name could not be resolved";
    case URLCode::Cancelled:
        return "the download was cancelled; the next Start fetches it again";
    case URLCode::CannotConnect:
        return "the connection to the server could not be made";
    case URLCode::ConnectionAborted:
        return "the connection was aborted";
    case URLCode::ConnectionReset:
        return "the connection was reset";
    case URLCode::InvalidCA:
        return "the server's certificate could not be verified";
    case URLCode::InvalidServerResponse:
        return "the server sent an answer that is not valid";
    case URLCode::RedirectFailed:
        return "a redirect could not be followed";
    case URLCode::RedirectLoop:
        return "redirect loop: a redirect led back to an address already visited";
    case URLCode::SecurityChannelError:
        return "the secure connection could not be set up";
    case URLCode::RobotsDisallowed:
        return "refused by robots.txt";
    case URLCode::RobotsUnreachable:
        return "not fetched: the host's robots.txt could not be read";
    case URLCode::RetryLater:
        return "the server asked to wait (Retry-After); to be fetched once more";
    case URLCode::ProxyRefused:
        return "the proxy refused the connection";
    case URLCode::BadContentEncoding:
        return "the compressed page could not be decoded";
    default:
        return "the download failed";
    }
}

std::string ErrorText(URLCode code)
{
    return code == URLCode::Ok ? std::string() : std::to_string(int32_t(code)) + ": " + ErrorMeaning(code);
}

// All three conditions count: a record with status 404 that is queued again is not broken while it
// waits, and a 503 stored with an error code counts as that error, not as a broken link. Status
// 399 is no broken link, 400 is.
bool IsBrokenLink(const CURLItem& record)
{
    return record.State == URLState::Done && record.Code == URLCode::Ok && record.Status >= FirstBrokenStatus;
}

// The error part does not look at State, so a record that is waiting with an error code such as
// RetryLater already counts as failed.
bool HasFailed(const CURLItem& record)
{
    // A cancelled page is not broken: it waits for the next Start.
    return IsBrokenLink(record) || (record.Code != URLCode::Ok && record.Code != URLCode::Cancelled);
}

// Unlike HasFailed this goes by State: an error shows only once the record is Done, and a Done
// record with Cancelled shows it too.
bool ShowsFailure(const CURLItem& record)
{
    if (IsBrokenLink(record))
        return false;
    return record.State == URLState::None || (record.State == URLState::Done && record.Code != URLCode::Ok);
}

std::string FailureMeaning(const CURLItem& record)
{
    return IsBrokenLink(record) ? StatusText(record.Status) : ErrorMeaning(record.Code);
}

bool IsRefusedHttps(const CURLItem& record, bool httpsAllowed)
{
    // Other schemes can end with UnsupportedScheme as well, so the address itself must start with
    // "https:", which is six characters long; a shorter one cannot match.
    if (httpsAllowed || record.Code != URLCode::UnsupportedScheme || record.URL.size() < 6)
        return false;
    return LowerCase(record.URL.substr(0, 6)) == "https:";
}

std::string ProblemText(const CURLItem& record, bool httpsAllowed)
{
    std::string text;
    // The line break goes before each line but the first, so the text never ends with one and
    // empty parts leave no blank line.
    const auto addLine = [&text](const std::string& line) {
        if (line.empty())
            return;
        if (!text.empty())
            text += '\n';
        text += line;
    };
    // Tests the status alone, not IsBrokenLink, so an answer of 503 that also ended with an error
    // gives two lines: "503 Service Unavailable" and the error.
    if (record.Status >= FirstBrokenStatus)
        addLine(StatusText(record.Status));
    addLine(ErrorText(record.Code));
    if (IsRefusedHttps(record, httpsAllowed))
        addLine(HttpsOffHint);
    return text;
}

} // namespace RecordStatusText
