/*
 * Runs the downloader in its check mode against a local server and looks at both ends: which
 * methods the server was asked with, and what the downloader reports afterwards. The fixture's
 * server answers HEAD and GET for the same path with different statuses, so the status alone tells
 * which answer counted. A raw socket server stands in where a HEAD must get no answer at all. The
 * last test reuses a downloader for an ordinary fetch, to show that the check mode does not stick.
 */
#include "LocalHttpServer.h"
#include "RawTcpServer.h"

#include "engine/CHttpDownloader.h"
#include "engine/CPageParser.h"
#include "platform/HeadlessMessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// Has a title and a link, so that a page parsed by mistake leaves a trace in Page().
const std::string PageWithLink = "<html><title>Outside</title><a href=\"/deeper\">deeper</a></html>";
// At 64 bytes every 50 ms this would take about nine days to send.
constexpr size_t EndlessLength = 1000 * 1000 * 1000;

// A check asks with HEAD and falls back to GET when HEAD is refused or gets no status; it keeps
// and parses nothing, and reads no GET body.
class HttpDownloaderCheckTest : public ::testing::Test
{
protected:
    CDownloadSettings Settings()
    {
        CDownloadSettings settings;
        settings.notifyTarget = &loop;
        // A proxy set in the environment must not get between the test and its local server.
        settings.useSystemProxy = false;
        return settings;
    }

    // The last argument of Start makes the fetch a check. The parser is a working one on purpose:
    // empty links and an empty title then mean that it was not used, and not that there was none.
    void Check(CHttpDownloader& downloader, const std::string& url)
    {
        auto parser = std::make_shared<CPageParser>();
        parser->Configure("", "", "", CPageParser::CrawlMask);
        downloader.Start({url}, false, parser, true);
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s)) << url;
    }

    // The methods come in the order the server recorded them, so comparing with {"HEAD", "GET"}
    // checks the order too. The server keeps its requests for the whole test, so a path asked
    // twice gives the methods of both times.
    std::vector<std::string> Methods(const std::string& path) const
    {
        std::vector<std::string> methods;
        for (const LocalHttpServer::Request& request : server.Requests()) {
            if (request.path == path)
                methods.push_back(request.method);
        }
        return methods;
    }

    // path: the status HEAD gets, then the one GET gets (with a page holding a link, or an endless body).
    const std::map<std::string, std::pair<int, int>> answers = {
        {"/head-ok", {200, 200}},  {"/head-404", {404, 200}}, {"/head-405", {405, 200}},
        {"/head-501", {501, 200}}, {"/endless", {405, 200}},  {"/head-405-get-404", {405, 404}},
    };
    // httplib routes HEAD requests to the Get handlers as well, so one handler serves both and
    // tells them apart by the method. The member answers is declared before the server because the
    // handler reads it.
    LocalHttpServer server{[this](httplib::Server& routes) {
        routes.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const auto found = answers.find(request.path);
            if (found == answers.end()) {
                response.status = 404;
                return;
            }
            const bool head = request.method == "HEAD";
            response.status = head ? found->second.first : found->second.second;
            if (request.path == "/endless" && !head) {
                // Slower than anyone would wait for: read, it would hold the check to its time limit.
                response.set_chunked_content_provider("text/html",
                                                      LocalHttpServer::Drip(server, 64, 50ms, EndlessLength));
                return;
            }
            // Refusals carry the page too, so a body kept from the wrong answer would be noticed.
            response.set_content(PageWithLink, "text/html");
        });
    }};
    HeadlessMessageLoop loop;
};

TEST_F(HttpDownloaderCheckTest, AsksWithHeadAndWithGetOnlyWhenHeadIsRefused)
{
    // Each path occurs once, since Methods collects everything asked of a path during the test.
    struct Case {
        std::string path;
        std::vector<std::string> methods;
        int32_t status;
    } cases[] = {
        {"/head-ok", {"HEAD"}, 200},
        {"/head-404", {"HEAD"}, 404}, // an answer, though a bad one: no second request
        {"/head-405", {"HEAD", "GET"}, 200},
        {"/head-501", {"HEAD", "GET"}, 200},
        {"/head-405-get-404", {"HEAD", "GET"}, 404},
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        Check(downloader, server.Url(c.path));
        EXPECT_EQ(Methods(c.path), c.methods) << c.path;
        // The last answer counts: /head-405 ends with GET's 200, and /head-405-get-404 with 404
        // and not 405. A bad status is still an answer, so the error code stays Ok.
        EXPECT_EQ(downloader.StatusCode(), c.status) << c.path;
        EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok) << c.path;
        // Nothing of the page is kept or parsed, also when GET brought it.
        EXPECT_EQ(downloader.Body(), "") << c.path;
        EXPECT_EQ(downloader.Length(), 0) << c.path;
        EXPECT_TRUE(downloader.Page().Links.empty()) << c.path;
        EXPECT_EQ(downloader.Page().Title, "") << c.path;
    }
}

TEST_F(HttpDownloaderCheckTest, ReadsNoBodyOfTheGetItFallsBackTo)
{
    CHttpDownloader downloader(Settings());
    const auto start = std::chrono::steady_clock::now();
    Check(downloader, server.Url("/endless"));
    // Far below the 30 s that Check waits, so a body being read cannot pass as merely slow.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(Methods("/endless"), (std::vector<std::string>{"HEAD", "GET"}));
    EXPECT_EQ(downloader.StatusCode(), 200);
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
}

TEST_F(HttpDownloaderCheckTest, AsksWithGetWhenHeadGetsNoStatus)
{
    // A server that drops a HEAD without a word and answers a GET.
    std::mutex mutex;
    std::vector<std::string> methods;
    // The handler shares methods with the test's thread, hence the lock. Both the mutex and the
    // list are declared before the server so that they outlive it.
    RawTcpServer raw([&](int socket) {
        const std::string request = RawTcpServer::ReadRequest(socket);
        const std::string method = request.substr(0, request.find(' '));
        {
            std::lock_guard lock(mutex);
            methods.push_back(method);
        }
        // For a HEAD the handler returns without writing, so the client sees the connection end
        // with no status line.
        if (method == "GET")
            RawTcpServer::SendText(socket, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    });
    CHttpDownloader downloader(Settings());
    Check(downloader, raw.Url("/drops-head"));
    EXPECT_EQ(downloader.StatusCode(), 204);
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    std::lock_guard lock(mutex);
    EXPECT_EQ(methods, (std::vector<std::string>{"HEAD", "GET"}));
}

TEST_F(HttpDownloaderCheckTest, APageFetchAfterACheckIsAGetAgain)
{
    CHttpDownloader downloader(Settings());
    Check(downloader, server.Url("/head-ok"));
    auto parser = std::make_shared<CPageParser>();
    parser->Configure("", "", "", CPageParser::CrawlMask);
    // Without the fourth argument this is a page fetch. If the HEAD of the check stayed set, the
    // body and the links would be missing.
    downloader.Start({server.Url("/head-ok")}, false, parser);
    ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s));
    EXPECT_EQ(Methods("/head-ok"), (std::vector<std::string>{"HEAD", "GET"}));
    EXPECT_EQ(downloader.Body(), PageWithLink);
    EXPECT_EQ(downloader.Page().Links.size(), 1u);
}

} // namespace
