#pragma once

#include <cstdint>
#include <string>

struct CURLItem;
enum class URLCode : int32_t;

// The words the program uses to say how a record's fetch ended: the HTTP status with its reason
// phrase, the error number with its meaning, and the hint for an https address refused while
// https pages are off.
namespace RecordStatusText
{

// "Not Found" for 404; "" for a status without a known phrase.
std::string ReasonPhrase(int32_t status);
// "404 Not Found"; the bare number for a status without a known phrase; "" for 0.
std::string StatusText(int32_t status);
// "the server name could not be resolved" for URLCode::NameNotResolved; "" for Ok.
std::string ErrorMeaning(URLCode code);
// "12007: the server name could not be resolved"; "" for Ok.
std::string ErrorText(URLCode code);

// The status a record gets its broken-link picture for.
inline constexpr int32_t FirstBrokenStatus = 400;
bool IsBrokenLink(const CURLItem& record);
// What "failed" means wherever the program counts or shows failures (the display filter's
// only-failed rule, the crawl's counts, the end-of-crawl text): a broken-link status, or an error
// other than URLCode::Cancelled.
bool HasFailed(const CURLItem& record);
// The record gets the failure picture: no state, or done with an error; a broken link has its own.
bool ShowsFailure(const CURLItem& record);
// What went wrong in a few words: the status for a broken link ("404 Not Found"), else the error's
// meaning; "" when neither.
std::string FailureMeaning(const CURLItem& record);

// The record failed only because it is an https address and https pages are off.
bool IsRefusedHttps(const CURLItem& record, bool httpsAllowed);
extern const char* const HttpsOffHint;

// What went wrong with the record, one line each: the status when it is 400 or more, the error,
// the https hint; "" when nothing went wrong.
std::string ProblemText(const CURLItem& record, bool httpsAllowed);

} // namespace RecordStatusText
