/*
 * Checks what compression changes in a fetch and what it must leave alone. One test plays
 * ready-made answers from a raw socket server, which allows damaged and mislabelled bodies, and
 * compares the decoded page with the count of bytes that came in. The other uses an ordinary local
 * server to see which encodings the page and robots.txt requests name with the setting on and off.
 * Both build on LinkPage, whose repetition makes the two byte counts differ clearly.
 */
#include "CompressedBody.h"
#include "LocalHttpServer.h"
#include "RawTcpServer.h"

#include "engine/CHttpDownloader.h"
#include "engine/RobotsTxtFetch.h"
#include "platform/HeadlessMessageLoop.h"
#include "records/CURLItem.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// A page much smaller compressed, as real pages are.
std::string LinkPage()
{
    std::string page = "<html><head><title>Index</title></head><body>\n";
    // Paragraphs that differ only in a number compress very well.
    for (int i = 0; i < 60; ++i)
        page += "<p><a href=\"/section/page" + std::to_string(i) + ".html\">Section page " + std::to_string(i) +
                "</a></p>\n";
    return page + "</body></html>\n";
}

class HttpDownloaderCompressionTest : public ::testing::Test
{
protected:
    CDownloadSettings Settings(bool compressed = true)
    {
        CDownloadSettings settings;
        settings.notifyTarget = &loop;
        settings.useSystemProxy = false;
        settings.compressed = compressed;
        return settings;
    }

    void Fetch(CHttpDownloader& downloader, const std::string& url)
    {
        downloader.Start({url});
        ASSERT_TRUE(loop.WaitHandlingMessagesFor(downloader.IdleEvent(), 30s)) << url;
    }

    HeadlessMessageLoop loop;
};

// An answer as the server sent it: its headers after the status line, then its body.
std::string Answer(const std::string& headers, const std::string& body)
{
    // Each line in headers must bring its own CRLF; the one added after them is the empty line
    // that ends the header block. Connection: close lets a body without a Content-Length end when
    // the connection does.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// libcurl decodes what it was asked for: the body, the page's Length and the parser get the page
// itself, while the bytes the server sent are counted apart. A body that does not decode ends
// the fetch with a code of its own.
TEST_F(HttpDownloaderCompressionTest, CompressedAnswersAreDecodedAndCountedAsSent)
{
    const std::string page = LinkPage();
    const std::string gzip = CompressedBody(page, Compression::Gzip);
    const std::string deflate = CompressedBody(page, Compression::Deflate);
    // Inverts the bytes from a third to half of the stream, for 300 bytes those from 100 to 149.
    // The gzip header stays whole, so decoding starts well and fails on the way.
    std::string damaged = gzip;
    for (size_t i = damaged.size() / 3; i < damaged.size() / 2; ++i)
        damaged[i] = char(~damaged[i]);
    const int64_t pageSize = int64_t(page.size());
    // The length expected is that of the decoded page, also where Content-Length gives the smaller
    // compressed size. For bodies that do not decode, body, length and received only fill the row
    // and are not compared.
    const struct Case {
        std::string name;
        std::string answer;
        URLCode code;
        std::string body;
        int32_t length;
        int64_t received; // -1: not compared
    } cases[] = {
        {"gzip with its length",
         Answer("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gzip.size()) + "\r\n", gzip), URLCode::Ok,
         page, int32_t(pageSize), int64_t(gzip.size())},
        {"deflate without a length", Answer("Content-Encoding: deflate\r\n", deflate), URLCode::Ok, page,
         int32_t(pageSize), int64_t(deflate.size())},
        {"not compressed", Answer("Content-Length: " + std::to_string(page.size()) + "\r\n", page), URLCode::Ok, page,
         int32_t(pageSize), pageSize},
        {"gzip damaged in the middle", Answer("Content-Encoding: gzip\r\n", damaged), URLCode::BadContentEncoding, "",
         -1, -1},
        {"not gzip at all", Answer("Content-Encoding: gzip\r\n", page), URLCode::BadContentEncoding, "", -1, -1},
        {"an encoding nobody knows", Answer("Content-Encoding: x-squeeze\r\n", page), URLCode::BadContentEncoding, "",
         -1, -1},
    };
    CHttpDownloader downloader(Settings());
    for (const Case& c : cases) {
        // The answer is copied into the handler, which then does not depend on the loop's
        // variable.
        RawTcpServer server([answer = c.answer](int socket) {
            RawTcpServer::ReadRequest(socket);
            RawTcpServer::SendText(socket, answer);
        });
        Fetch(downloader, server.Url());
        EXPECT_EQ(downloader.ErrorCode(), c.code) << c.name;
        // A failed decoding promises its code; the values below describe a page that arrived.
        if (c.code != URLCode::Ok)
            continue;
        EXPECT_EQ(downloader.Body(), c.body) << c.name;
        EXPECT_EQ(downloader.Length(), c.length) << c.name;
        EXPECT_EQ(downloader.DecodedBytes(), pageSize) << c.name;
        // Counts the body as it was sent, without the headers: gzip.size() for the first case,
        // though the page handed over is larger.
        EXPECT_EQ(downloader.ReceivedBytes(), c.received) << c.name;
    }
}

// With compression on, pages and robots.txt alike name every encoding this libcurl decodes; off,
// they name none, and servers send the page as it is.
TEST_F(HttpDownloaderCompressionTest, EveryRequestNamesTheEncodingsOnlyWhenCompressionIsOn)
{
    const std::string page = LinkPage();
    LocalHttpServer server([&page](httplib::Server& routes) {
        routes.Get("/page", [&page](const httplib::Request&, httplib::Response& response) {
            response.set_content(page, "text/html");
        });
        routes.Get("/robots.txt", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("User-agent: *\nDisallow: /private/\n", "text/plain");
        });
    });
    // What libcurl can decode is fixed when it is built, so the names to expect are taken from its
    // feature bits. One bit, that of zlib, stands for both gzip and deflate.
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    std::vector<std::string> built;
    for (const auto& [feature, name] : {std::pair{CURL_VERSION_LIBZ, "gzip"}, std::pair{CURL_VERSION_LIBZ, "deflate"},
                                        std::pair{CURL_VERSION_BROTLI, "br"}, std::pair{CURL_VERSION_ZSTD, "zstd"}}) {
        if (curl->features & feature)
            built.push_back(name);
    }
    ASSERT_FALSE(built.empty()) << "this libcurl decodes nothing";

    for (const bool compressed : {true, false}) {
        // The server also remembers the first round's requests; from this index on they belong to
        // the current round.
        const size_t before = server.Requests().size();
        const CDownloadSettings settings = Settings(compressed);
        CHttpDownloader downloader(settings);
        Fetch(downloader, server.Url("/page"));
        EXPECT_EQ(downloader.Body(), page) << compressed;
        // Gets the same settings as the downloader, so one switch is seen to govern both kinds of
        // request.
        RobotsTxtFetch robots(settings, "Agent");
        EXPECT_EQ(robots.Run(server.Url("/robots.txt")), RobotsTxtFetch::Outcome::Read) << compressed;
        EXPECT_EQ(robots.Body(), "User-agent: *\nDisallow: /private/\n") << compressed;

        const std::vector<LocalHttpServer::Request> requests = server.Requests();
        // One request for the page and one for robots.txt.
        ASSERT_EQ(requests.size(), before + 2);
        for (size_t i = before; i < requests.size(); ++i) {
            const std::string& asked = requests[i].acceptEncoding;
            if (!compressed) {
                EXPECT_EQ(asked, "") << requests[i].path;
                continue;
            }
            // Accept-Encoding is a single list such as "deflate, gzip", so each name is searched
            // for within it.
            for (const std::string& name : built)
                EXPECT_NE(asked.find(name), std::string::npos) << requests[i].path << ": " << asked;
        }
        // The test server compresses when asked: fewer bytes came than the page holds.
        if (compressed)
            EXPECT_LT(downloader.ReceivedBytes(), downloader.DecodedBytes());
        else
            EXPECT_EQ(downloader.ReceivedBytes(), downloader.DecodedBytes());
    }
}

} // namespace
