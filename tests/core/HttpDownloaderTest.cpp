/*
 * Runs CHttpDownloader against servers inside the test process and checks what it keeps, reports
 * and sends. Start sets a fetch going, the message loop must be pumped for the begin and done
 * messages, and IdleEvent tells when the downloader may be used again. The fixtures' Fetch wraps
 * these steps, while tests that pause, stop or watch a fetch take them one by one. LocalHttpServer
 * gives well-formed answers and a record of the requests; RawTcpServer gives broken or missing
 * answers and plays the proxy. The stop and pause events belong to the fixture and act on every
 * downloader made with its settings.
 */
#include "AgentSlots.h"
#include "LocalHttpServer.h"
#include "MessageLog.h"
#include "RawTcpServer.h"
#include "TestCertificate.h"
#include "TestSite.h"

#include "engine/CHttpDownloader.h"
#include "engine/DownloadRequest.h"
#include "engine/FetchBeginNotices.h"
#include "platform/ConnectedState.h"
#include "platform/ScriptedPrompter.h"
#include "records/CURLItem.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// Title and link serve the parsing test; the text must be longer than ten bytes because /chunked
// cuts it there.
const std::string PageBody = "<html><head><title>A page</title></head><body><a href=\"/next\">next</a></body></html>";
constexpr size_t HugeSize = 100 * 1024 * 1024;
// Fits a signed 32-bit number, so the announced length can be compared as it is. The drip never
// comes near it.
constexpr size_t EndlessLength = 1000 * 1000 * 1000;
constexpr size_t BigImageSize = 200 * 1024; // well above what is read only to keep the connection

// Serves 'a' bytes in blocks, as many as asked for, without holding them in memory.
bool ServeBlocks(size_t remaining, httplib::DataSink& sink)
{
    // One shared block serves every call. 200 KiB go out as three blocks of 64 KiB and one of 8.
    static const std::string block(64 * 1024, 'a');
    return sink.write(block.data(), std::min(remaining, block.size()));
}

// Members are destroyed in reverse order, and this order relies on it: the counters, the mutex and
// the query list stand before the server whose handlers use them, and the log follows the loop it
// listens to. Downloaders are locals of the tests, so they are gone before the events and the loop
// they point to.
class HttpDownloaderTest : public ::testing::Test
{
protected:
    CDownloadSettings Settings()
    {
        CDownloadSettings settings;
        settings.notifyTarget = &loop;
        // The settings hold pointers to these events. Once set, they stay set until a test resets
        // them, and they affect later fetches too.
        settings.stopEvent = &stop;
        settings.pauseEvent = &pause;
        settings.useSystemProxy = false; // the tests' addresses must not go through a proxy
        return settings;
    }
    // For the bodies that must arrive as the server writes them: compressed, the test server
    // would hold each piece back until its compressor's buffer is full.
    CDownloadSettings UncompressedSettings()
    {
        CDownloadSettings settings = Settings();
        settings.compressed = false;
        return settings;
    }

    // Starts url and handles the messages until the downloader is idle again.
    void Fetch(CHttpDownloader& downloader, const std::string& url)
    {
        downloader.Start({url});
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s)) << url;
    }

    std::atomic<size_t> slowSent{0};
    std::atomic<size_t> hugeChunkedSent{0};
    // Guards searchQueries, which the server's handler fills while the test reads it from its own
    // thread.
    std::mutex searchMutex;
    std::vector<httplib::Params> searchQueries; // the decoded query of each request to /search
    LocalHttpServer server{[this](httplib::Server& routes) {
        routes.Get("/search", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(searchMutex);
            searchQueries.push_back(request.params);
            response.set_content(PageBody, "text/html");
        });
        routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PageBody, "text/html");
        });
        routes.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
            // Two writes in one call make two chunks, so the page has to be put together again,
            // and there is no Content-Length to take its length from.
            response.set_chunked_content_provider("text/html; charset=utf-8", [](size_t, httplib::DataSink& sink) {
                sink.write(PageBody.data(), 10);
                sink.write(PageBody.data() + 10, PageBody.size() - 10);
                sink.done();
                return true;
            });
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html>not here</html>", "text/html");
        });
        routes.Get("/image", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("GIF89a....", "image/gif");
        });
        routes.Get("/upper", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PageBody, "TEXT/HTML");
        });
        routes.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "text/plain");
        });
        routes.Get("/redirect",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/page"); });
        routes.Get("/dir",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/dir/", 301); });
        routes.Get("/dir/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PageBody, "text/html");
        });
        routes.Get("/gone", [](const httplib::Request&, httplib::Response& response) {
            response.status = 410;
            response.set_content("<html>gone</html>", "text/html");
        });
        routes.Get("/loop",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
        routes.Get("/redirect-image",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/image"); });
        routes.Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/file");
        });
        routes.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            // httplib passes the number of bytes still to come as length, so the last block is cut
            // to fit and the total is exactly HugeSize.
            response.set_content_provider(HugeSize, "text/plain", [](size_t, size_t length, httplib::DataSink& sink) {
                return ServeBlocks(length, sink);
            });
        });
        routes.Get("/huge-chunked", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // With no announced length the handler has to end the body itself; done() sends
                // the closing chunk.
                if (offset >= HugeSize) {
                    sink.done();
                    return true;
                }
                hugeChunkedSent = offset;
                return ServeBlocks(HugeSize - offset, sink);
            });
        });
        // Bodies that never end, with and without an announced length, and one that takes a second.
        routes.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/html", LocalHttpServer::Drip(server, 64, 20ms, SIZE_MAX));
        });
        routes.Get("/endless-announced", [this](const httplib::Request&, httplib::Response& response) {
            // This kind of provider is also given a length, which the drip does not take, so the
            // lambda drops it.
            response.set_content_provider(
                EndlessLength, "text/html",
                [drip = LocalHttpServer::Drip(server, 64, 20ms, SIZE_MAX)](
                    size_t offset, size_t, httplib::DataSink& sink) { return drip(offset, sink); });
        });
        // Twenty pieces of 64 bytes, 50 ms apart: 20 * 50 ms = 1 s.
        routes.Get("/second", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/html", LocalHttpServer::Drip(server, 64, 50ms, 64 * 20));
        });
        // 400 pieces of 64 bytes, 5 ms apart, last about two seconds and make 25600 bytes. That is
        // long enough to pause or stop in the middle.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/html",
                                                  LocalHttpServer::Drip(server, 64, 5ms, 64 * 400, &slowSent));
        });
    }};
    Event stop;
    Event pause;
    HeadlessMessageLoop loop;
    MessageLog log{loop};
};

TEST_F(HttpDownloaderTest, KeepsOnlyTextPagesWithStatus200)
{
    // Whatever is not kept has length 0 as well, even where the server announced one, as for
    // /missing. After a redirect the final answer decides: /redirect is kept and /redirect-image
    // is not, though both begin the same way. An answer that is not kept is no error, so its code
    // stays Ok.
    struct Case {
        std::string path;
        URLCode code;
        std::string body;
        int32_t length;
    } cases[] = {
        {"/page", URLCode::Ok, PageBody, int32_t(PageBody.size())},
        {"/chunked", URLCode::Ok, PageBody, int32_t(PageBody.size())}, // no Content-Length: the bytes read
        {"/missing", URLCode::Ok, "", 0},
        {"/image", URLCode::Ok, "", 0},
        {"/upper", URLCode::Ok, "", 0}, // the content-type test is case-sensitive
        {"/empty", URLCode::Ok, "", 0},
        {"/redirect", URLCode::Ok, PageBody, int32_t(PageBody.size())},
        {"/redirect-image", URLCode::Ok, "", 0},
        {"/loop", URLCode::RedirectLoop, "", 0},
        {"/to-ftp", URLCode::RedirectFailed, "", 0},
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        // One downloader for all: each fetch starts from a clean result.
        Fetch(downloader, server.Url(c.path));
        EXPECT_EQ(downloader.ErrorCode(), c.code) << c.path;
        EXPECT_EQ(downloader.Body(), c.body) << c.path;
        EXPECT_EQ(downloader.Length(), c.length) << c.path;
        // URL() stays the address asked for, also after a redirect.
        EXPECT_EQ(downloader.URL(), server.Url(c.path)) << c.path;
    }
}

TEST_F(HttpDownloaderTest, KeepsTheFinalStatusAndTheAddressThePageCameFrom)
{
    // A server that has come and gone leaves a port number on which nobody listens, so a
    // connection to it is refused.
    int refusedPort = 0;
    {
        LocalHttpServer closed{[](httplib::Server&) {}};
        refusedPort = closed.Port();
    }
    struct Case {
        std::string url;
        int32_t status;
        std::string finalURL;
    } cases[] = {
        {server.Url("/page"), 200, server.Url("/page")},
        {server.Url("/missing"), 404, server.Url("/missing")},
        {server.Url("/gone"), 410, server.Url("/gone")},
        {server.Url("/image"), 200, server.Url("/image")},
        {server.Url("/redirect"), 200, server.Url("/page")},
        {server.Url("/dir"), 200, server.Url("/dir/")},
        {server.Url("/redirect-image"), 200, server.Url("/image")},
        {"http://127.0.0.1:" + std::to_string(refusedPort) + "/page", 0, ""},
        {"ftp://127.0.0.1/file", 0, ""},
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        Fetch(downloader, c.url);
        EXPECT_EQ(downloader.StatusCode(), c.status) << c.url;
        // Where no answer came, the row leaves finalURL empty and the downloader is expected to
        // give the requested address, with status 0.
        EXPECT_EQ(downloader.FinalURL(), c.finalURL.empty() ? c.url : c.finalURL) << c.url;
        EXPECT_EQ(downloader.URL(), c.url) << c.url;
    }
}

// The first redirect of a chain and where the chain led; a chain that comes back to an address it
// asked for ends there as a loop, without asking again and without running to the redirect limit.
TEST_F(HttpDownloaderTest, KeepsTheFirstRedirectAndEndsALoopWhereItComesBack)
{
    TestSite site;
    site.Add("/glossary.html", "<title>Glossary</title>");
    site.AddRedirect("/old.html", "/mid.html", 301);
    // A relative target, to be resolved against the address that sent it: from /mid.html it
    // becomes /glossary.html.
    site.AddRedirect("/mid.html", "glossary.html", 302);
    site.AddRedirect("/moved.html", site.Url("/glossary.html"), 307);
    site.AddRedirect("/loop-a", "/loop-b", 301);
    // A fragment is not sent to the server, so /loop-a#again is the same address as /loop-a and
    // closes the loop.
    site.AddRedirect("/loop-b", "/loop-a#again", 302);
    site.AddRedirect("/self", "self", 308);
    // With a limit of 10 this makes redirects from /chain0 to /chain10. The page at /chain11 would
    // take an eleventh step and must not be reached.
    for (int i = 0; i <= DownloadRequest::MaxRedirects; ++i)
        site.AddRedirect("/chain" + std::to_string(i), "/chain" + std::to_string(i + 1), 303);
    site.Add("/chain" + std::to_string(DownloadRequest::MaxRedirects + 1), "<title>Too far</title>");
    // When a chain breaks off, the final address and status are those of the last answer received.
    // For /loop-a that is /loop-b with its 302, because the target of /loop-b had been asked
    // already; firstRedirect still holds the 301 that started the chain.
    struct Case {
        std::string path;
        URLCode code;
        int32_t firstRedirect;
        std::string finalPath; // empty: the address asked for
        int32_t status;
    } cases[] = {
        {"/glossary.html", URLCode::Ok, 0, "", 200},
        {"/old.html", URLCode::Ok, 301, "/glossary.html", 200},
        {"/moved.html", URLCode::Ok, 307, "/glossary.html", 200},
        {"/nowhere.html", URLCode::Ok, 0, "", 404},
        {"/loop-a", URLCode::RedirectLoop, 301, "/loop-b", 302},
        {"/self", URLCode::RedirectLoop, 308, "", 308},
        // Eleven different addresses are no loop: the limit ends them.
        {"/chain0", URLCode::RedirectFailed, 303, "/chain" + std::to_string(DownloadRequest::MaxRedirects), 303},
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        Fetch(downloader, site.Url(c.path));
        EXPECT_EQ(downloader.ErrorCode(), c.code) << c.path;
        EXPECT_EQ(downloader.FirstRedirect(), c.firstRedirect) << c.path;
        EXPECT_EQ(downloader.FinalURL(), site.Url(c.finalPath.empty() ? c.path : c.finalPath)) << c.path;
        EXPECT_EQ(downloader.StatusCode(), c.status) << c.path;
    }
    const auto asked = [&site](const std::string& path) {
        const auto requests = site.server.Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&path](const LocalHttpServer::Request& request) { return request.path == path; });
    };
    // One request each: the loop is recognised from the redirect's target before anything is sent
    // there again.
    EXPECT_EQ(asked("/loop-a"), 1);
    EXPECT_EQ(asked("/loop-b"), 1);
    EXPECT_EQ(asked("/self"), 1);
    EXPECT_EQ(downloader.Body(), "");
}

TEST_F(HttpDownloaderTest, ReportsBeginAndDoneWithTheResultVisibleDuringDone)
{
    CHttpDownloader downloader(Settings());
    Fetch(downloader, server.Url("/page"));
    // Comparing the whole list also rules out a second begin or done.
    ASSERT_EQ(log.Messages(), (std::vector<int>{WM_DOWNLOAD_BEGIN, WM_DOWNLOAD_DONE}));
    EXPECT_EQ(log.entries[0].url, server.Url("/page"));
    EXPECT_EQ(log.entries[1].body, PageBody);
    EXPECT_EQ(log.entries[1].length, int32_t(PageBody.size()));
}

TEST_F(HttpDownloaderTest, ParsesThePageItFetchedBeforeReportingDone)
{
    CPageParser configured;
    configured.Configure("", "", "", CPageParser::CrawlMask);
    // The downloader gets a parser it can only read: the settings are made on a plain object first
    // and then copied into a const one.
    const auto parser = std::make_shared<const CPageParser>(configured);
    std::vector<CPageResult> seen;
    // The page is picked up while done is being handled, since the next Start on the same
    // downloader replaces it.
    log.reaction = [&](int message, CHttpDownloader* downloader) {
        if (message == WM_DOWNLOAD_DONE)
            seen.push_back(downloader->Page());
    };
    CHttpDownloader downloader(Settings());
    // The links of a redirected page resolve against where it came from; a page that is not kept
    // has nothing, whatever the last page had; without a parser nothing is parsed.
    for (const std::string path : {"/redirect", "/missing"}) {
        downloader.Start({server.Url(path)}, false, parser);
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s)) << path;
    }
    // Fetch passes no parser, so this third page is kept but not parsed, although its text holds a
    // title and a link.
    Fetch(downloader, server.Url("/page"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Title, "A page");
    // The link is relative to the server's root, so the expected address is the server's own and
    // not the bare "/next".
    EXPECT_EQ(seen[0].Links, (std::vector<CPageLink>{{"next", server.Url("/next")}}));
    for (size_t i : {1, 2}) {
        EXPECT_EQ(seen[i].Title, "") << i;
        EXPECT_TRUE(seen[i].Links.empty()) << i;
    }
}

TEST_F(HttpDownloaderTest, APostedBeginLetsTheFetchGoOnWithoutWaitingForTheLoop)
{
    // Nobody pumps the loop until the server has the request, unless the begin needs an answer.
    for (const bool answerNeeded : {false, true}) {
        SCOPED_TRACE(answerNeeded ? "answer needed" : "posted");
        log.entries.clear();
        // Declared before the downloader that keeps a pointer to it, so it is destroyed after it.
        FetchBeginNotices notices(loop);
        notices.SetAnswerNeeded(answerNeeded);
        CDownloadSettings settings = Settings();
        settings.beginNotices = &notices;
        CHttpDownloader downloader(settings);
        const size_t before = server.Requests().size();
        downloader.Start({server.Url("/page")});
        // The two cases wait for opposite things. With a posted begin the loop ends as soon as the
        // request arrives, and 10 s is only the upper bound. With an answer needed no request may
        // arrive, so the full 300 ms are waited out.
        const auto deadline = std::chrono::steady_clock::now() + (answerNeeded ? 300ms : 10s);
        while (server.Requests().size() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(server.Requests().size(), before + (answerNeeded ? 0 : 1));
        // Pumping now delivers the begin. Where an answer was needed, this is what lets the
        // request go out.
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s));
        ASSERT_EQ(log.Messages(), (std::vector<int>{WM_DOWNLOAD_BEGIN, WM_DOWNLOAD_DONE}));
        // A posted begin names no downloader: its URL waits in the notices.
        EXPECT_EQ(log.entries[0].url, answerNeeded ? server.Url("/page") : "");
        // The URL is in exactly one place: in the message when an answer is needed, otherwise in
        // the notices. The second TakeFirst shows that the first one removed it.
        EXPECT_EQ(notices.TakeFirst(), answerNeeded ? std::nullopt : std::optional(RecordURL{server.Url("/page")}));
        EXPECT_EQ(notices.TakeFirst(), std::nullopt);
    }
}

TEST_F(HttpDownloaderTest, SendsTheAcceptListAndOneAgentOfTheTable)
{
    CHttpDownloader downloader(Settings());
    // Taken on both sides of the two fetches. If the second changed in between, the agents may
    // differ, and the comparison below is left out.
    const std::time_t before = std::time(nullptr);
    Fetch(downloader, server.Url("/page"));
    Fetch(downloader, server.Url("/page"));
    const std::time_t after = std::time(nullptr);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].accept, "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
                                  "application/msword, */*");
    EXPECT_TRUE(AgentSlots.contains(requests[0].userAgent)) << requests[0].userAgent;
    // Fetches that begin within the same second send the same agent.
    if (before == after) {
        EXPECT_EQ(requests[1].userAgent, requests[0].userAgent);
    }

    CDownloadSettings settings = Settings();
    // An agent named in the settings is sent as it is, in place of one from the table.
    settings.userAgent = "Brenvale-Test/1.0";
    CHttpDownloader configured(settings);
    Fetch(configured, server.Url("/page"));
    EXPECT_EQ(server.Requests().back().userAgent, "Brenvale-Test/1.0");
}

TEST_F(HttpDownloaderTest, KeepsTheConnectionForTheNextFetch)
{
    CHttpDownloader downloader(Settings());
    Fetch(downloader, server.Url("/page"));
    Fetch(downloader, server.Url("/chunked"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The port the server sees belongs to the client's end of the connection, so equal ports mean
    // the same connection.
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
}

TEST_F(HttpDownloaderTest, AnswersThatAreNotKeptKeepTheConnectionUnlessTheirBodyIsLarge)
{
    LocalHttpServer counted{[](httplib::Server& routes) {
        routes.set_keep_alive_max_count(1000); // the server never ends a connection by itself
        routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(PageBody, "text/html");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html>" + std::string(4000, 'x') + "</html>", "text/html");
        });
        routes.Get("/image", [](const httplib::Request&, httplib::Response& response) {
            // At 20 KiB this body is still worth reading to its end to keep the connection, while
            // the 200 KiB of /big-image are not.
            response.set_content(std::string(20 * 1024, 'x'), "image/gif");
        });
        routes.Get("/redirect-image",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/image"); });
        routes.Get("/missing-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
                sink.write(PageBody.data(), PageBody.size());
                sink.done();
                return true;
            });
        });
        routes.Get("/big-image", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(BigImageSize, 'x'), "image/jpeg");
        });
        routes.Get("/big-image-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("image/jpeg", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= BigImageSize) {
                    sink.done();
                    return true;
                }
                return ServeBlocks(BigImageSize - offset, sink);
            });
        });
    }};
    // Each fetch in turn, and whether it must come on a new connection: only the first and the
    // one after a large body that was not kept.
    const struct {
        std::string path;
        bool newConnection;
    } fetches[] = {
        {"/page", true},
        {"/missing", false},
        {"/image", false},
        {"/missing-chunked", false},
        {"/redirect-image", false},
        {"/page", false},
        {"/big-image", false},
        {"/page", true},
        {"/big-image-chunked", false},
        {"/page", true},
    };
    CHttpDownloader downloader(Settings());
    for (const auto& fetch : fetches) {
        Fetch(downloader, counted.Url(fetch.path));
        EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok) << fetch.path;
        EXPECT_EQ(downloader.Body(), fetch.path == "/page" ? PageBody : "") << fetch.path;
        EXPECT_EQ(downloader.Length(), fetch.path == "/page" ? int32_t(PageBody.size()) : 0) << fetch.path;
    }
    // The server's requests, the redirect's target after the redirect.
    const auto requests = counted.Requests();
    // One more than the fetches, because /redirect-image makes two requests.
    ASSERT_EQ(requests.size(), std::size(fetches) + 1);
    std::set<int> connections;
    size_t request = 0;
    // i counts the fetches and request counts what the server saw. They part at the redirect:
    // fetch 4 takes requests 4 and 5, so the /page after it is fetch 5 but request 6.
    for (size_t i = 0; i < std::size(fetches); ++i, ++request) {
        EXPECT_EQ(requests[request].path, fetches[i].path);
        // Compares with the request just before, so a new connection shows at the fetch after the
        // one that gave up the old. For that reason /big-image itself is marked false and the
        // /page after it true.
        const bool newConnection = i == 0 || requests[request].remotePort != requests[request - 1].remotePort;
        EXPECT_EQ(newConnection, fetches[i].newConnection) << i << " " << fetches[i].path;
        connections.insert(requests[request].remotePort);
        if (fetches[i].path == "/redirect-image") {
            ++request;
            EXPECT_EQ(requests[request].remotePort, requests[request - 1].remotePort) << "the redirect's target";
        }
    }
    // The first connection, and one more after each of the two large bodies.
    EXPECT_EQ(connections.size(), 3u);
}

TEST_F(HttpDownloaderTest, AddressesThatAreNotHttpEndWith12005)
{
    CHttpDownloader downloader(Settings());
    const int port = server.Port();
    for (const std::string& url :
         {"https://127.0.0.1:" + std::to_string(port) + "/page", "ftp://127.0.0.1:" + std::to_string(port) + "/page",
          std::string("mailto:someone@example.com"), std::string("http://"), std::string("no address at all")}) {
        // A good page before each bad address, so that a body or length left over from it would be
        // noticed.
        Fetch(downloader, server.Url("/page"));
        ASSERT_EQ(downloader.Body(), PageBody);
        Fetch(downloader, url);
        EXPECT_EQ(downloader.ErrorCode(), URLCode::UnsupportedScheme) << url;
        EXPECT_EQ(downloader.Body(), "") << url;
        EXPECT_EQ(downloader.Length(), 0) << url;
    }
    EXPECT_EQ(server.Requests().size(), 5u); // only the text pages went out
    // Five pages and five refused addresses: a fetch that sends nothing still reports done.
    EXPECT_EQ(log.Count(WM_DOWNLOAD_DONE), 10);
}

TEST_F(HttpDownloaderTest, LinksWithSpacesAndNonAsciiBytesAreSentEscaped)
{
    CHttpDownloader downloader(Settings());
    // No route serves this path. The answer is a 404, which is no error for the downloader, and
    // the test is about the recorded path. The two escaped bytes are one letter in UTF-8.
    Fetch(downloader, server.Url("/a page/caf\xc3\xa9"));
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/a page/caf\xc3\xa9"); // the server decodes what went out escaped
}

TEST_F(HttpDownloaderTest, QueriesWithSpacesQuotesAndNonAsciiTextAreSentEscaped)
{
    // What the search-URL builder makes of typed keywords: the text as typed.
    CHttpDownloader downloader(Settings());
    // Spaces, quotes and the UTF-8 bytes must be escaped, but "=" and "&" must not, or the server
    // would not find q and n as two parameters.
    Fetch(downloader, server.Url("/search?q=garden tools \"x\" caf\xc3\xa9 \xd0\x96&n=100"));
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    EXPECT_EQ(downloader.Body(), PageBody);
    std::lock_guard lock(searchMutex);
    ASSERT_EQ(searchQueries.size(), 1u);
    const httplib::Params& params = searchQueries[0];
    ASSERT_EQ(params.count("q"), 1u);
    EXPECT_EQ(params.find("q")->second, "garden tools \"x\" caf\xc3\xa9 \xd0\x96");
    ASSERT_EQ(params.count("n"), 1u);
    EXPECT_EQ(params.find("n")->second, "100");
}

TEST_F(HttpDownloaderTest, NetworkFailuresKeepTheirErrorNumbers)
{
    int refusedPort = 0;
    {
        RawTcpServer closed; // its port is free again once it is gone
        refusedPort = std::stoi(closed.Url().substr(std::string("http://127.0.0.1:").size()));
    }
    // Takes the request and then says nothing, so only the time-out can end the fetch.
    RawTcpServer silent([](int socket) {
        RawTcpServer::ReadRequest(socket);
        RawTcpServer::WaitForClose(socket);
    });
    CDownloadSettings settings = Settings();
    // One second keeps the time-out case short and well below the 10 s allowed for each case.
    settings.timeout = 1000;
    CHttpDownloader downloader(settings);

    // Names under .invalid are reserved and do not exist, so that lookup fails on a working
    // network too.
    struct Case {
        std::string url;
        URLCode code;
    } cases[] = {
        {"http://no-such-host.invalid/", URLCode::NameNotResolved},
        {"http://127.0.0.1:" + std::to_string(refusedPort) + "/", URLCode::CannotConnect},
        {silent.Url(), URLCode::Timeout},
    };
    for (const Case& c : cases) {
        const auto began = std::chrono::steady_clock::now();
        Fetch(downloader, c.url);
        EXPECT_EQ(downloader.ErrorCode(), c.code) << c.url;
        EXPECT_EQ(downloader.Body(), "") << c.url;
        EXPECT_LT(std::chrono::steady_clock::now() - began, 10s) << c.url;
    }
}

TEST_F(HttpDownloaderTest, HostileAnswersEndWithACode)
{
    // Without a valid status line nothing is kept. Once a valid header has come, a broken body
    // keeps the ten bytes that arrived, and Length is the announced one, or the bytes read if
    // there is none. The chunk announces 64 in hexadecimal, which is 100 bytes, so ten leave it
    // unfinished. A length of 99999999999 is held at INT32_MAX and does not wrap around.
    struct Case {
        std::string name;
        std::string answer;
        URLCode code;
        std::string body;
        int32_t length;
    } cases[] = {
        {"malformed status line", "HTTP/1.1 two hundred OK\r\nContent-Type: text/html\r\n\r\nhello",
         URLCode::InvalidServerResponse, "", 0},
        {"not http at all", "hello there\r\n\r\n", URLCode::InvalidServerResponse, "", 0},
        {"closed before answering", "", URLCode::InvalidServerResponse, "", 0},
        {"length larger than the body",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\n0123456789",
         URLCode::ConnectionAborted, "0123456789", 1000},
        {"closed in the middle of a chunk",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n64\r\n0123456789",
         URLCode::ConnectionAborted, "0123456789", 10},
        {"length that does not fit 32 bits",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 99999999999\r\n\r\n0123456789",
         URLCode::ConnectionAborted, "0123456789", INT32_MAX},
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        // The connection ends when the handler returns, and that cuts off the bodies announced as
        // longer.
        RawTcpServer hostile([answer = c.answer](int socket) {
            RawTcpServer::ReadRequest(socket);
            RawTcpServer::SendText(socket, answer);
        });
        Fetch(downloader, hostile.Url());
        EXPECT_EQ(downloader.ErrorCode(), c.code) << c.name;
        EXPECT_EQ(downloader.Body(), c.body) << c.name;
        EXPECT_EQ(downloader.Length(), c.length) << c.name;
    }
}

// What the fetch keeps of the answer besides its body: the media type of the final answer without
// its parameters, the time from the request to the end of the answer, and when the fetch ended.
TEST_F(HttpDownloaderTest, KeepsTheMediaTypeTheResponseTimeAndWhenTheFetchEnded)
{
    // Copies the answer into the handler and returns the server by pointer, so that both raw
    // servers live until the end of the test while the cases hold nothing but their addresses.
    const auto raw = [](std::string answer) {
        return std::make_unique<RawTcpServer>([answer](int socket) {
            RawTcpServer::ReadRequest(socket);
            RawTcpServer::SendText(socket, answer);
        });
    };
    const auto untyped = raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
    // Two spaces before the type, one before the semicolon and mixed case: what remains must still
    // be plain "text/html".
    const auto spaced =
        raw("HTTP/1.1 200 OK\r\nContent-Type:  Text/HTML ;charset=UTF-8\r\nContent-Length: 2\r\n\r\nhi");
    const struct Case {
        std::string url;
        std::string type;
        bool slow; // its body takes about a second
    } cases[] = {
        {server.Url("/page"), "text/html", false},
        {server.Url("/chunked"), "text/html", false},
        {server.Url("/upper"), "text/html", false},
        {server.Url("/image"), "image/gif", false},
        {server.Url("/missing"), "text/html", false},
        {server.Url("/redirect-image"), "image/gif", false}, // the final answer's
        {server.Url("/second"), "text/html", true},
        {untyped->Url(), "", false},
        {spaced->Url(), "text/html", false},
        {"ftp://127.0.0.1/file", "", false}, // never asked
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        // The window is a second wider at both ends, so a time kept in whole seconds still falls
        // inside it.
        const auto before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto started = std::chrono::steady_clock::now();
        Fetch(downloader, c.url);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        const auto after = QDateTime::currentDateTimeUtc().addSecs(1);
        EXPECT_EQ(downloader.ContentType(), c.type) << c.url;
        // The downloader measures within the span measured here, so its value cannot be larger.
        EXPECT_LE(downloader.ResponseMs(), took.count()) << c.url;
        // The body of /second takes 20 * 50 ms = 1000 ms. A time taken when the header arrived,
        // and not at the end of the answer, would stay far below 800.
        if (c.slow)
            EXPECT_GE(downloader.ResponseMs(), 800) << c.url;
        else
            EXPECT_LT(downloader.ResponseMs(), 800) << c.url;
        const QString fetched = QString::fromStdString(downloader.Fetched());
        EXPECT_TRUE(fetched.endsWith(QLatin1Char('Z'))) << downloader.Fetched();
        const QDateTime at = QDateTime::fromString(fetched, Qt::ISODate);
        EXPECT_TRUE(at.isValid() && at >= before && at <= after) << downloader.Fetched();
    }
    // A fetch that sent no request took no time.
    EXPECT_EQ(downloader.ResponseMs(), 0);
}

TEST_F(HttpDownloaderTest, AHugeBodyIsCappedButCountedInFull)
{
    CHttpDownloader downloader(Settings());
    for (const std::string path : {"/huge", "/huge-chunked"}) {
        Fetch(downloader, server.Url(path));
        EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok) << path;
        // 104857600 in both cases: once announced by the server, once counted while reading.
        EXPECT_EQ(downloader.Length(), int32_t(HugeSize)) << path;
        EXPECT_EQ(downloader.Body().size(), DownloadRequest::BodyCap) << path;
        // A string grows in steps and may reserve more than it holds. Twice the cap leaves room
        // for that, but not for collecting the whole body before cutting it.
        EXPECT_LE(downloader.Body().capacity(), 2 * DownloadRequest::BodyCap) << path;
        EXPECT_EQ(downloader.BytesRead(), int64_t(HugeSize)) << path;
    }
}

TEST_F(HttpDownloaderTest, PauseHoldsTheReadsAndResumeFinishesThePage)
{
    CDownloadSettings settings = UncompressedSettings();
    settings.timeout = 1000; // a pause longer than the time-out is not a time-out
    CHttpDownloader downloader(settings);
    downloader.Start({server.Url("/slow")});
    // Let some of the page arrive, then pause.
    ASSERT_TRUE(PumpUntil(
        loop, [&] { return downloader.BytesRead() >= 64 * 10; }, 10s));
    pause.Set();
    // A read that was under way when the pause was set may still finish, so the count is taken
    // after a short while.
    PumpFor(loop, 150ms);
    const int64_t held = downloader.BytesRead();
    // Longer than the time-out of 1000 ms, as otherwise the test would not show that a pause is
    // left out of it.
    PumpFor(loop, 1500ms);
    EXPECT_EQ(downloader.BytesRead(), held) << "a read happened while paused";
    EXPECT_FALSE(downloader.IdleEvent().IsSet());

    pause.Reset();
    ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s));
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    // Also shows that nothing sent or buffered around the pause was lost or read twice.
    EXPECT_EQ(downloader.Body(), std::string(64 * 400, 'x'));
}

TEST_F(HttpDownloaderTest, AFetchEndsAtItsTimeLimitAsATimeOutKeepingWhatWasRead)
{
    CDownloadSettings settings = UncompressedSettings();
    // Data keeps coming every 20 ms, so a time-out for silence would not strike; this limit is on
    // the fetch as a whole.
    settings.fetchTimeLimit = 1500;
    CHttpDownloader downloader(settings);
    for (const std::string path : {"/endless", "/endless-announced"}) {
        const auto begun = std::chrono::steady_clock::now();
        Fetch(downloader, server.Url(path));
        if (HasFatalFailure())
            return; // still fetching: the next Start would wait for it
        const auto took = std::chrono::steady_clock::now() - begun;
        // The lower bound is 100 ms below the limit to allow for differences between timers.
        EXPECT_GE(took, 1400ms) << path;
        EXPECT_LT(took, 10s) << path;
        EXPECT_EQ(downloader.ErrorCode(), URLCode::Timeout) << path;
        EXPECT_GE(downloader.Body().size(), 64u) << path;
        // The drip sends nothing but 'x', so any other character would mean a damaged body.
        EXPECT_EQ(downloader.Body().find_first_not_of('x'), std::string::npos) << path;
        // Like a fetch cut short by Stop: the announced length, else the bytes read.
        EXPECT_EQ(downloader.Length(), path == "/endless" ? int32_t(downloader.Body().size()) : int32_t(EndlessLength))
            << path;
    }
    // The limit is the fetch's own: the next one has its full time again.
    Fetch(downloader, server.Url("/page"));
    // Fetched with the same downloader, whose last fetch used up its 1500 ms.
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    EXPECT_EQ(downloader.Body(), PageBody);
}

TEST_F(HttpDownloaderTest, TimeWhilePausedDoesNotCountTowardTheTimeLimit)
{
    CDownloadSettings settings = UncompressedSettings();
    // The fetch needs 1 s and the pause adds 3 s. If the pause counted, the total of 4 s would be
    // over the limit of 2.5 s.
    settings.fetchTimeLimit = 2500; // "/second" needs about one
    CHttpDownloader downloader(settings);
    downloader.Start({server.Url("/second")});
    // The pause must fall into a running fetch: one set before the start would hold back the begin
    // instead.
    ASSERT_TRUE(PumpUntil(
        loop, [&] { return downloader.BytesRead() >= 64; }, 10s));
    pause.Set();
    PumpFor(loop, 3s);
    pause.Reset();
    ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s));
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    EXPECT_EQ(downloader.Body(), std::string(64 * 20, 'x'));
}

TEST_F(HttpDownloaderTest, StopWhilePausedEndsWith12017AndKeepsWhatWasRead)
{
    CHttpDownloader downloader(UncompressedSettings());
    downloader.Start({server.Url("/slow")});
    ASSERT_TRUE(PumpUntil(
        loop, [&] { return downloader.BytesRead() >= 64 * 10; }, 10s));
    pause.Set();
    PumpFor(loop, 50ms);
    const auto stopped = std::chrono::steady_clock::now();
    // The pause stays set, so the stop has to reach a fetch that is being held.
    stop.Set();
    ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 1s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s);
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Cancelled);
    EXPECT_GE(downloader.Body().size(), 64u * 10);
    // Fewer than the full 25600 bytes, which shows that the fetch was cut short and had not
    // finished by itself.
    EXPECT_LT(downloader.Body().size(), 64u * 400);
    EXPECT_EQ(downloader.Length(), int32_t(downloader.Body().size())); // no Content-Length: bytes so far

    // The same downloader fetches normally once the pool runs again.
    stop.Reset();
    pause.Reset();
    Fetch(downloader, server.Url("/page"));
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Ok);
    EXPECT_EQ(downloader.Body(), PageBody);
}

TEST_F(HttpDownloaderTest, StopEndsAFetchFromASilentServerWithinOneSecond)
{
    // Two kinds of silence: no reply to the connection's request because no handler was given, and
    // a handler that reads the request and then waits.
    RawTcpServer neverAccepts;
    RawTcpServer neverAnswers([](int socket) {
        RawTcpServer::ReadRequest(socket);
        RawTcpServer::WaitForClose(socket);
    });
    for (const std::string& url : {neverAccepts.Url(), neverAnswers.Url()}) {
        // Still set from the round before, and the new fetch would be cancelled at its start.
        stop.Reset();
        log.entries.clear();
        CHttpDownloader downloader(Settings());
        downloader.Start({url});
        // Give the request time to go out and settle into its wait.
        PumpFor(loop, 300ms);
        // If the fetch had already ended, the time measured below would say nothing about the
        // stop.
        ASSERT_FALSE(downloader.IdleEvent().IsSet()) << url;
        const auto stopped = std::chrono::steady_clock::now();
        stop.Set();
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 5s)) << url;
        // The stop wakes the fetch at once; libcurl's own timers alone would take about a second.
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, 500ms) << url;
        EXPECT_EQ(downloader.ErrorCode(), URLCode::Cancelled) << url;
        EXPECT_EQ(log.Messages(), (std::vector<int>{WM_DOWNLOAD_BEGIN, WM_DOWNLOAD_DONE})) << url;
    }
}

TEST_F(HttpDownloaderTest, NothingBeginsWhilePausedAndAStoppedPoolSendsNothing)
{
    CHttpDownloader downloader(Settings());
    pause.Set();
    downloader.Start({server.Url("/page")});
    PumpFor(loop, 200ms);
    // Not even the begin message comes while the pause lasts.
    EXPECT_TRUE(log.entries.empty());
    pause.Reset();
    ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s));
    EXPECT_EQ(downloader.Body(), PageBody);

    // Set before Start, so the fetch ends as cancelled without touching the network. The server's
    // count stays at the one request made before, and the body of that page is gone.
    stop.Set();
    Fetch(downloader, server.Url("/page"));
    EXPECT_EQ(downloader.ErrorCode(), URLCode::Cancelled);
    EXPECT_EQ(downloader.Body(), "");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpDownloaderTest, GoOnlineQuestionDecidesTheFetch)
{
    struct Case {
        PromptAnswer answer;
        URLCode code;
        bool online;
    } cases[] = {
        {PromptAnswer::Yes, URLCode::Ok, true},
        {PromptAnswer::No, URLCode::NameNotResolved, false},
        {PromptAnswer::Cancel, URLCode::OfflineCancelled, false},
    };
    for (const Case& c : cases) {
        // A new state for each case, because Yes puts it back online and the next case would not
        // be asked.
        ConnectedState state;
        state.SetDisconnectedByUser();
        ScriptedPrompter prompter;
        prompter.Script(c.answer);
        CDownloadSettings settings = Settings();
        settings.connectedState = &state;
        settings.prompter = &prompter;
        CHttpDownloader downloader(settings);
        Fetch(downloader, server.Url("/page"));
        // No and Cancel both end without a request but with different codes: No looks like a name
        // that could not be resolved, and Cancel has a code of its own.
        EXPECT_EQ(downloader.ErrorCode(), c.code);
        EXPECT_EQ(!state.IsDisconnectedByUser(), c.online);
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].text, "You work offline. Do you want to connect?");
        EXPECT_EQ(prompter.Questions()[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(prompter.Questions()[0].icon, PromptIcon::Warning);
    }
    EXPECT_EQ(server.Requests().size(), 1u); // only after Yes
}

// The three ways to reach a server: a named proxy, the environment's proxy, or directly even when
// the environment names one.
TEST_F(HttpDownloaderTest, ProxyChoiceDecidesWhereTheRequestGoes)
{
    std::string proxyRequest;
    std::mutex proxyMutex;
    // Answers by itself and forwards nothing, so the body "proxy" tells that the request came here
    // and PageBody that it went to the server.
    RawTcpServer proxy([&](int socket) {
        const std::string request = RawTcpServer::ReadRequest(socket);
        {
            std::lock_guard lock(proxyMutex);
            proxyRequest = request.substr(0, request.find("\r\n"));
        }
        RawTcpServer::SendText(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nproxy");
    });
    const std::string proxyPort = proxy.Url().substr(std::string("http://127.0.0.1:").size());
    // What follows the prefix may end in a path, so it is cut at the slash: "5000/" gives "5000".
    const std::string proxyPortNumber = proxyPort.substr(0, proxyPort.find('/'));
    const char* oldProxy = std::getenv("http_proxy");
    // The text is copied because setenv may overwrite what the pointer refers to. Later the
    // pointer only tells whether the variable was set.
    const std::string savedProxy = oldProxy ? oldProxy : "";
    // Set for all three cases, so the direct one shows that the setting overrules the environment.
    // libcurl reads this variable only in lower case.
    setenv("http_proxy", ("http://127.0.0.1:" + proxyPortNumber).c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");

    CDownloadSettings named = Settings();
    named.proxyHost = "127.0.0.1";
    named.proxyPort = std::stoi(proxyPortNumber);
    CDownloadSettings system = Settings();
    system.useSystemProxy = true;
    CDownloadSettings direct = Settings();

    struct Case {
        CDownloadSettings settings;
        std::string body;
    } cases[] = {{named, "proxy"}, {system, "proxy"}, {direct, PageBody}};
    for (const Case& c : cases) {
        CHttpDownloader downloader(c.settings);
        Fetch(downloader, server.Url("/page"));
        EXPECT_EQ(downloader.Body(), c.body);
    }
    if (oldProxy)
        setenv("http_proxy", savedProxy.c_str(), 1);
    else
        unsetenv("http_proxy");
    std::lock_guard lock(proxyMutex);
    // A proxy is asked with the full address in the request line, where a server would get only
    // the path.
    EXPECT_EQ(proxyRequest, "GET " + server.Url("/page") + " HTTP/1.1");
}

// A proxy that will not fetch the page answers for it: that is no page, and no broken link of the
// site either. An https page goes through a tunnel the proxy is asked for with CONNECT.
TEST_F(HttpDownloaderTest, AProxyThatRefusesIsAFailureOfItsOwn)
{
    // Any refusal of CONNECT is the proxy's own, since the site has not been reached yet. For
    // plain http the proxy and the site answer in the same way, and 407 is the status that belongs
    // to proxies alone.
    struct Case {
        std::string url;
        std::string answer;
        std::string request; // what the proxy was asked, its first line
        int32_t status;
    } cases[] = {
        {"https://example.invalid/", "HTTP/1.1 403 Forbidden", "CONNECT example.invalid:443 HTTP/1.1", 403},
        {"https://example.invalid/", "HTTP/1.1 407 Proxy Authentication Required",
         "CONNECT example.invalid:443 HTTP/1.1", 407},
        {"http://example.invalid/", "HTTP/1.1 407 Proxy Authentication Required",
         "GET http://example.invalid/ HTTP/1.1", 407},
    };
    for (const Case& c : cases) {
        std::string request;
        std::mutex requestMutex;
        // Uses the request, its mutex and the current case by reference; all of them are declared
        // before the proxy and outlive it.
        RawTcpServer proxy([&](int socket) {
            const std::string text = RawTcpServer::ReadRequest(socket);
            {
                std::lock_guard lock(requestMutex);
                request = text.substr(0, text.find("\r\n"));
            }
            RawTcpServer::SendText(socket, c.answer + "\r\nContent-Type: text/html\r\nContent-Length: 28\r\n"
                                                      "Connection: close\r\n\r\n<title>Proxy says no</title>");
        });
        CDownloadSettings settings = Settings();
        // Otherwise the https addresses would end as an unsupported scheme before the proxy was
        // asked.
        settings.allowHttps = true;
        settings.proxyHost = "127.0.0.1";
        const std::string port = proxy.Url().substr(std::string("http://127.0.0.1:").size());
        settings.proxyPort = std::stoi(port.substr(0, port.find('/')));
        CHttpDownloader downloader(settings);
        Fetch(downloader, c.url);
        EXPECT_EQ(downloader.ErrorCode(), URLCode::ProxyRefused) << c.answer << " " << c.url;
        EXPECT_EQ(downloader.StatusCode(), c.status) << c.answer << " " << c.url;
        EXPECT_EQ(downloader.Body(), "") << c.answer << " " << c.url;
        EXPECT_EQ(downloader.Length(), 0) << c.answer << " " << c.url;
        std::lock_guard lock(requestMutex);
        EXPECT_EQ(request, c.request);
    }
}

// An https server with a self-signed certificate that only these tests trust, through the CA file
// setting; verification itself is never turned off.
class HttpsDownloaderTest : public ::testing::Test
{
protected:
    CDownloadSettings Settings(bool allowHttps, bool trustTestCertificate)
    {
        CDownloadSettings settings;
        settings.notifyTarget = &loop;
        settings.useSystemProxy = false;
        settings.allowHttps = allowHttps;
        // Without this file libcurl falls back on its default certificates, and verification stays
        // on either way.
        if (trustTestCertificate)
            settings.caFile = certificate.CertificatePath();
        return settings;
    }

    void Fetch(CHttpDownloader& downloader, const std::string& url)
    {
        downloader.Start({url});
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s)) << url;
    }

    // Stands before the server, which is given its address, and so is destroyed after it.
    TestCertificate certificate;
    LocalHttpServer server{[](httplib::Server& routes) {
                               routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
                                   response.set_content(PageBody, "text/html");
                               });
                               routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
                                   response.status = 404;
                                   response.set_content("no", "text/html");
                               });
                           },
                           &certificate};
    HeadlessMessageLoop loop;
};

TEST_F(HttpsDownloaderTest, HttpsPagesAreFetchedOnlyWhenAllowedAndOnlyWithAVerifiedCertificate)
{
    // Makes sure that the server really speaks https; over plain http the cases below would prove
    // nothing.
    ASSERT_EQ(server.Url("/page").substr(0, 8), "https://");
    {
        CHttpDownloader off(Settings(false, true));
        Fetch(off, server.Url("/page"));
        EXPECT_EQ(off.ErrorCode(), URLCode::UnsupportedScheme);
        EXPECT_EQ(off.StatusCode(), 0);
        // Refused by the scheme alone: the certificate is trusted here, and still no request was
        // made.
        EXPECT_TRUE(server.Requests().empty());
    }
    {
        CHttpDownloader on(Settings(true, true));
        Fetch(on, server.Url("/page"));
        EXPECT_EQ(on.ErrorCode(), URLCode::Ok);
        EXPECT_EQ(on.StatusCode(), 200);
        EXPECT_EQ(on.Body(), PageBody);
        Fetch(on, server.Url("/missing"));
        EXPECT_EQ(on.ErrorCode(), URLCode::Ok);
        EXPECT_EQ(on.StatusCode(), 404);
        EXPECT_EQ(on.Body(), "");
    }
    {
        // The system's store does not know the test certificate: the fetch fails with its own number.
        CHttpDownloader untrusted(Settings(true, false));
        Fetch(untrusted, server.Url("/page"));
        EXPECT_EQ(untrusted.ErrorCode(), URLCode::InvalidCA);
        EXPECT_EQ(untrusted.Body(), "");
    }
    // Both from the downloader named on. The untrusted one broke off during the handshake, before
    // it could send a request.
    EXPECT_EQ(server.Requests().size(), 2u);
}

// With https off, an http page must not lead the fetch to https through a redirect either.
TEST_F(HttpsDownloaderTest, ARedirectToHttpsIsFollowedOnlyWhenHttpsIsAllowed)
{
    // The redirect comes from a plain http server, so the address first asked for is allowed in
    // both cases and only its target is in question.
    const std::string target = server.Url("/page");
    LocalHttpServer plain{[&](httplib::Server& routes) {
        routes.Get("/moved",
                   [&](const httplib::Request&, httplib::Response& response) { response.set_redirect(target, 301); });
    }};
    {
        CHttpDownloader off(Settings(false, true));
        Fetch(off, plain.Url("/moved"));
        // Which code it ends with is left open; what counts is that it fails and that the https
        // server, checked below, was not asked.
        EXPECT_NE(off.ErrorCode(), URLCode::Ok);
        EXPECT_EQ(off.Body(), "");
        EXPECT_TRUE(server.Requests().empty());
    }
    // Needs the test certificate too: the redirect's target is verified like an address asked for
    // directly.
    CHttpDownloader on(Settings(true, true));
    Fetch(on, plain.Url("/moved"));
    EXPECT_EQ(on.ErrorCode(), URLCode::Ok);
    EXPECT_EQ(on.StatusCode(), 200);
    EXPECT_EQ(on.Body(), PageBody);
}

} // namespace
