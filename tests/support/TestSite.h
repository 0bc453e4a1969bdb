#pragma once

#include "LocalHttpServer.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// A small web site on 127.0.0.1 for crawl tests. Pages can be added at any time. In a body,
// "{host}" stands for this server's "127.0.0.1:port" and "{other}" for "localhost:port", the same
// server under a second host name.
class TestSite
{
public:
    struct Page {
        std::string body;
        std::string contentType = "text/html";
        int status = 200;
        bool chunked = false; // sent without Content-Length
        // Sent without Content-Length, then held open this long, one space every 20 ms.
        std::chrono::milliseconds slow{0};
        // What a slow page sends every 20 ms; "{n}" counts 1, 2, 3...
        std::string trickle = " ";
        // Answered only once this path has been asked for (at most 10 s later): orders two
        // fetches by what the server saw, not by how fast each one happened to be.
        std::string answerAfter{};
    };

    TestSite();

    void Add(const std::string& path, Page page);
    void Add(const std::string& path, const std::string& body) { Add(path, Page{body}); }
    // Answers path with a redirect (301 unless told) to location.
    void AddRedirect(const std::string& path, const std::string& location, int status = 301);
    // The body as served, placeholders filled in.
    std::string Served(const std::string& path) const;

    std::string Url(const std::string& path) const { return server.Url(path); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(server.Port()); }
    std::string Other() const { return "localhost:" + std::to_string(server.Port()); }
    int RequestCount() const { return int(server.Requests().size()); }
    bool WasRequested(const std::string& path) const;

private:
    void Serve(const httplib::Request& request, httplib::Response& response) const;

    // Before the server: it may serve as soon as it is constructed.
    mutable std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::map<std::string, std::pair<std::string, int>> m_redirects; // path: location, status

public:
    LocalHttpServer server;
};
