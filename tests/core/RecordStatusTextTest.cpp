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
    EXPECT_EQ(ErrorText(0), "");
    EXPECT_EQ(ErrorText(12007), "12007: the server name could not be resolved");
    EXPECT_EQ(ErrorText(12045), "12045: the server's certificate could not be verified");
    EXPECT_EQ(ErrorText(12017), "12017: the download was cancelled");
    EXPECT_EQ(ErrorText(99), "99: the download failed");
}

TEST(RecordStatusTextTest, BrokenLinksAndTheHttpsHint)
{
    struct Case {
        std::string url;
        int32_t state;
        int32_t code;
        int32_t status;
        bool httpsAllowed;
        bool broken;
        std::string problem;
    } cases[] = {
        {"http://a/", URL_STATE_DONE, 0, 200, false, false, ""},
        {"http://a/", URL_STATE_DONE, 0, 399, false, false, ""},
        {"http://a/", URL_STATE_DONE, 0, 400, false, true, "400 Bad Request"},
        {"http://a/", URL_STATE_DONE, 0, 404, false, true, "404 Not Found"},
        {"http://a/", URL_STATE_WAITING, 0, 404, false, false, "404 Not Found"}, // queued again: not done yet
        {"http://a/", URL_STATE_DONE, 12017, 404, false, false, "404 Not Found\n12017: the download was cancelled"},
        {"http://a/", URL_STATE_DONE, 12005, 0, false, false,
         "12005: the address is not an http address the program fetches"},
        {"HTTPS://a/", URL_STATE_DONE, 12005, 0, false, false,
         std::string("12005: the address is not an http address the program fetches\n") + HttpsOffHint},
        {"https://a/", URL_STATE_DONE, 12005, 0, true, false,
         "12005: the address is not an http address the program fetches"},
        {"https://a/", URL_STATE_DONE, 12007, 0, false, false, "12007: the server name could not be resolved"},
    };
    for (const Case& c : cases) {
        CURLItem item;
        item.URL = c.url;
        item.State = c.state;
        item.Code = c.code;
        item.Status = c.status;
        EXPECT_EQ(IsBrokenLink(item), c.broken) << c.url << " " << c.status;
        EXPECT_EQ(ProblemText(item, c.httpsAllowed), c.problem) << c.url << " " << c.code << " " << c.status;
    }
}

} // namespace
