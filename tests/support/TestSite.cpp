/*
 * Answers GET requests from two maps, one of pages and one of redirects, that tests may fill while
 * the server runs. Every GET goes through one catch-all route to Serve, which picks a redirect, a
 * page or a 404 and can delay or stretch the answer. One mutex guards both maps and is released
 * before any waiting, so a slow page does not keep them locked.
 */
#include "TestSite.h"

#include "records/URLText.h"

#include <algorithm>
#include <thread>

TestSite::TestSite()
    : server([this](httplib::Server& routes) {
          routes.Get(
              ".*", [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
      })
{
}

void TestSite::Add(const std::string& path, Page page)
{
    std::lock_guard lock(m_mutex);
    m_pages[path] = std::move(page);
}

void TestSite::AddRedirect(const std::string& path, const std::string& location, int status)
{
    std::lock_guard lock(m_mutex);
    m_redirects[path] = {location, status};
}

bool TestSite::WasRequested(const std::string& path) const
{
    const auto requests = server.Requests();
    return std::any_of(requests.begin(), requests.end(),
                       [&path](const LocalHttpServer::Request& request) { return request.path == path; });
}

std::string TestSite::Served(const std::string& path) const
{
    std::string body;
    {
        // The body is copied under the lock and filled in outside it. An unknown path gives an
        // empty string, and so does one that has just a redirect.
        std::lock_guard lock(m_mutex);
        const auto found = m_pages.find(path);
        if (found == m_pages.end())
            return std::string();
        body = found->second.body;
    }
    ReplaceAll(body, "{host}", Host());
    ReplaceAll(body, "{other}", Other());
    return body;
}

void TestSite::Serve(const httplib::Request& request, httplib::Response& response) const
{
    Page page;
    {
        std::lock_guard lock(m_mutex);
        // A redirect wins over a page stored under the same path.
        if (const auto redirect = m_redirects.find(request.path); redirect != m_redirects.end()) {
            response.set_redirect(redirect->second.first, redirect->second.second);
            return;
        }
        const auto found = m_pages.find(request.path);
        if (found == m_pages.end()) {
            response.status = 404;
            response.set_content("<html><title>Not found</title></html>", "text/html");
            return;
        }
        // Copied so that the lock can go before the wait and before Served, which locks the same
        // non-recursive mutex again.
        page = found->second;
    }
    if (!page.answerAfter.empty()) {
        const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Gives up after 10 s or when the server stops, and then answers anyway.
        while (!WasRequested(page.answerAfter) && !server.Stopping() && std::chrono::steady_clock::now() < latest)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    response.status = page.status;
    const std::string body = Served(request.path);
    if (!page.chunked && page.slow.count() == 0) {
        response.set_content(body, page.contentType.c_str());
        return;
    }
    // With slow at 0 the end has passed by the second call, so a chunked page sends its body and
    // finishes. With slow at 100 ms, at most five pieces follow the body, each after a 20 ms
    // sleep.
    const auto end = std::chrono::steady_clock::now() + page.slow;
    response.set_chunked_content_provider(page.contentType, [this, body, end, trickle = page.trickle, sentBody = false,
                                                             count = 0](size_t, httplib::DataSink& sink) mutable {
        if (!sentBody) {
            sentBody = true;
            return sink.write(body.data(), body.size());
        }
        if (server.Stopping() || std::chrono::steady_clock::now() >= end) {
            sink.done();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string piece = trickle;
        ReplaceAll(piece, "{n}", std::to_string(++count));
        return sink.write(piece.data(), piece.size());
    });
}
