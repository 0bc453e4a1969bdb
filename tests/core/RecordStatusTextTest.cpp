#include "records/RecordStatusText.h"
#include "records/CURLItem.h"

#include <gtest/gtest.h>

namespace
{

using namespace RecordStatusText;

TEST(RecordStatusTextTest, StatusWithItsReasonPhraseAndErrorWithItsMeaning)
{
    EXPECT_EQ(StatusText(0), "");
    EXPECT_EQ(StatusText(200), "200 OK");
    EXPECT_EQ(StatusText(301), "301 Moved Permanently");
    EXPECT_EQ(StatusText(404), "404 Not Found");
    EXPECT_EQ(StatusText(503), "503 Service Unavailable");
    EXPECT_EQ(StatusText(299), "299"); // no phrase: the number alone
    EXPECT_EQ(ErrorText(URLCode::Ok), "");
    EXPECT_EQ(ErrorText(URLCode::NameNotResolved), "12007: the server name could not be resolved");
    EXPECT_EQ(ErrorText(URLCode::InvalidCA), "12045: the server's certificate could not be verified");
    EXPECT_EQ(ErrorText(URLCode::Cancelled), "12017: the download was cancelled");
    EXPECT_EQ(ErrorText(URLCode(99)), "99: the download failed"); // a number no constant names
}

TEST(RecordStatusTextTest, BrokenLinksAndTheHttpsHint)
{
    struct Case {
        std::string url;
        URLState state;
        URLCode code;
        int32_t status;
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
         "404 Not Found\n12017: the download was cancelled"},
        {"http://a/", URLState::Done, URLCode::UnsupportedScheme, 0, false, false,
         "12005: the address is not an http address the program fetches"},
        {"HTTPS://a/", URLState::Done, URLCode::UnsupportedScheme, 0, false, false,
         std::string("12005: the address is not an http address the program fetches\n") + HttpsOffHint},
        {"https://a/", URLState::Done, URLCode::UnsupportedScheme, 0, true, false,
         "12005: the address is not an http address the program fetches"},
        {"https://a/", URLState::Done, URLCode::NameNotResolved, 0, false, false,
         "12007: the server name could not be resolved"},
    };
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

} // namespace
