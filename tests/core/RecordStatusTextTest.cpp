/*
 * Pins the wording that a CURLItem's State, Code and Status produce, from the bare texts up to
 * whole-record summaries. The first test takes a status or an error code alone; the second joins
 * both into a problem text and decides what counts as a broken link; the third sets the failure
 * predicates beside the texts shown for the same record. The last two are tables whose rows are
 * loaded into a fresh item, so no row depends on another.
 */
#include "records/RecordStatusText.h"
#include "records/CURLItem.h"
#include "records/URLCodeMeaning.h"

#include <gtest/gtest.h>

namespace
{

using namespace RecordStatusText;

// StatusText puts the number before its phrase and ErrorText puts the number before its meaning,
// separated by a colon. A value without words of its own still shows its number, so the reader can
// look it up.
TEST(RecordStatusTextTest, StatusWithItsReasonPhraseAndErrorWithItsMeaning)
{
    // Status 0 stands for no status at all and gives an empty text rather than "0".
    EXPECT_EQ(StatusText(0), "");
    EXPECT_EQ(StatusText(200), "200 OK");
    EXPECT_EQ(StatusText(301), "301 Moved Permanently");
    EXPECT_EQ(StatusText(404), "404 Not Found");
    EXPECT_EQ(StatusText(503), "503 Service Unavailable");
    EXPECT_EQ(StatusText(299), "299"); // no phrase: the number alone
    // Ok is no error, so it gives an empty text as well; a caller joining the two texts can tell
    // that there is nothing to add.
    EXPECT_EQ(ErrorText(URLCode::Ok), "");
    EXPECT_EQ(ErrorText(URLCode::NameNotResolved), "12007: the server name could not be resolved");
    EXPECT_EQ(ErrorText(URLCode::InvalidCA), "12045: the server's certificate could not be verified");
    EXPECT_EQ(ErrorText(URLCode::Cancelled), "12017: the download was cancelled; the next Start fetches it again");
    EXPECT_EQ(ErrorText(URLCode::ProxyRefused), "13004: the proxy refused the connection");
    EXPECT_EQ(ErrorText(URLCode::BadContentEncoding), "12175: the compressed page could not be decoded");
    EXPECT_EQ(ErrorText(URLCode(99)), "99: the download failed"); // a number no constant names
}

// A link is broken only when the record is Done, its code is Ok and its status is 400 or more: 399
// passes, 400 does not. ProblemText is wider: it also reports a 404 on a Waiting record, and puts
// the status line before the error line when both exist.
TEST(RecordStatusTextTest, BrokenLinksAndTheHttpsHint)
{
    struct Case {
        std::string url;
        URLState state;
        URLCode code;
        int32_t status;
        // Handed to ProblemText, not stored in the item. The hint is added only when this is
        // false, the code is UnsupportedScheme and the address begins with https in any letter
        // case; an http address with the same code gets the error line alone.
        bool httpsAllowed;
        bool broken;
        std::string problem;
    } cases[] = {
        {"http://a/", URLState::Done, URLCode::Ok, 200, false, false, ""},
        {"http://a/", URLState::Done, URLCode::Ok, 399, false, false, ""},
        {"http://a/", URLState::Done, URLCode::Ok, 400, false, true, "400 Bad Request"},
        {"http://a/", URLState::Done, URLCode::Ok, 404, false, true, "404 Not Found"},
        {"http://a/", URLState::Waiting, URLCode::Ok, 404, false, false, "404 Not Found"}, // queued again: not done yet
        {"http://a/", URLState::Done, URLCode::Cancelled, 404, false, false,
         "404 Not Found\n12017: the download was cancelled; the next Start fetches it again"},
        {"http://a/", URLState::Done, URLCode::UnsupportedScheme, 0, false, false,
         "12005: the address is not an http address the program fetches"},
        {"HTTPS://a/", URLState::Done, URLCode::UnsupportedScheme, 0, false, false,
         std::string("12005: the address is not an http address the program fetches\n") + HttpsOffHint},
        {"https://a/", URLState::Done, URLCode::UnsupportedScheme, 0, true, false,
         "12005: the address is not an http address the program fetches"},
        {"https://a/", URLState::Done, URLCode::NameNotResolved, 0, false, false,
         "12007: the server name could not be resolved"},
    };
    // Both functions read the same item, so a row shows where they part: a cancelled record with
    // status 404 has a two-line problem and yet is not broken.
    for (const Case& c : cases) {
        CURLItem item;
        item.URL = c.url;
        item.State = c.state;
        item.Code = c.code;
        item.Status = c.status;
        EXPECT_EQ(IsBrokenLink(item), c.broken) << c.url << " " << c.status;
        EXPECT_EQ(ProblemText(item, c.httpsAllowed), c.problem) << c.url << " " << int32_t(c.code) << " " << c.status;
    }
}

// Failed is a broken-link status or an error other than a cancelled download, which waits for the
// next Start; what each such record says of itself, wherever it is shown.
TEST(RecordStatusTextTest, WhatFailedMeansAndHowEachRecordSaysIt)
{
    // An error code outranks the status in the texts: Timeout with status 200 reads as a timeout,
    // and ProxyRefused with 407 names the proxy, not the 407. The status speaks only where the
    // code is Ok.
    struct Case {
        URLState state;
        URLCode code;
        int32_t status;
        bool failed;
        // Not the same as failed, in either direction: a 404 has failed without the picture, while
        // a cancelled download has the picture without having failed. A record in state None has
        // it too, even with code Ok.
        bool failurePicture;
        // Empty where there is nothing to report; otherwise the status text or the error's
        // meaning, here without its number.
        std::string failureMeaning; // results --json "error"
        std::string meaning;        // results --json "meaning"
        // Waiting and Loading records show their state, None shows nothing even with an error
        // code, and a Done record shows its error or else its status.
        std::string result;         // URL properties, results and the export
    } cases[] = {
        {URLState::Done, URLCode::Ok, 200, false, false, "", "OK", "200 OK"},
        {URLState::Done, URLCode::Ok, 301, false, false, "", "OK", "301 Moved Permanently"},
        {URLState::Done, URLCode::Ok, 399, false, false, "", "OK", "399"},
        {URLState::Done, URLCode::Ok, 0, false, false, "", "OK", "Done"}, // stored before statuses were
        {URLState::Done, URLCode::Ok, 404, true, false, "404 Not Found", "404 Not Found", "404 Not Found"},
        {URLState::Done, URLCode::Ok, 500, true, false, "500 Internal Server Error", "500 Internal Server Error",
         "500 Internal Server Error"},
        {URLState::Waiting, URLCode::Ok, 0, false, false, "", "OK", "Waiting"},
        {URLState::Loading, URLCode::Ok, 0, false, false, "", "OK", "Loading"},
        {URLState::Done, URLCode::NameNotResolved, 0, true, true, "the server name could not be resolved",
         "The server name could not be resolved", "The server name could not be resolved (12007)"},
        {URLState::Done, URLCode::Timeout, 200, true, true, "the request timed out", "The request timed out",
         "The request timed out (12002)"},
        {URLState::Done, URLCode::ProxyRefused, 407, true, true, "the proxy refused the connection",
         "The proxy refused the connection", "The proxy refused the connection (13004)"},
        {URLState::Done, URLCode::InvalidCA, 0, true, true, "the server's certificate could not be verified",
         "The server's certificate could not be verified", "The server's certificate could not be verified (12045)"},
        // Stopped while loading: not broken, fetched again by the next Start; the tree's cross all the same.
        {URLState::Done, URLCode::Cancelled, 0, false, true,
         "the download was cancelled; the next Start fetches it again",
         "The download was cancelled; the next Start fetches it again",
         "The download was cancelled; the next Start fetches it again (12017)"},
        // Queued again by Start: done until a downloader begins it, and no longer counted as failed.
        {URLState::Done, URLCode::Cancelled, 404, false, true,
         "the download was cancelled; the next Start fetches it again",
         "The download was cancelled; the next Start fetches it again",
         "The download was cancelled; the next Start fetches it again (12017)"},
        {URLState::None, URLCode::Ok, 0, false, true, "", "OK", ""},
        {URLState::None, URLCode::NameNotResolved, 0, true, true, "the server name could not be resolved",
         "The server name could not be resolved", ""},
    };
    for (const Case& c : cases) {
        CURLItem item;
        item.State = c.state;
        item.Code = c.code;
        item.Status = c.status;
        // The rows have no names, so the three numbers identify a failing one; a NameNotResolved
        // row has 12007 in the middle.
        const std::string what =
            std::to_string(int32_t(c.state)) + " " + std::to_string(int32_t(c.code)) + " " + std::to_string(c.status);
        // An error code other than Cancelled counts whatever the state, as the None row with
        // NameNotResolved shows.
        EXPECT_EQ(HasFailed(item), c.failed) << what;
        EXPECT_EQ(ShowsFailure(item), c.failurePicture) << what;
        EXPECT_EQ(FailureMeaning(item), c.failureMeaning) << what;
        // Never empty in these rows: "OK" replaces an empty FailureMeaning, and otherwise the same
        // words start with a capital letter.
        EXPECT_EQ(URLRecordMeaning(item), c.meaning) << what;
        // The error number moves to the end in brackets here, where ErrorText has it in front:
        // "The request timed out (12002)".
        EXPECT_EQ(URLResultText(item), c.result) << what;
    }
}

} // namespace
