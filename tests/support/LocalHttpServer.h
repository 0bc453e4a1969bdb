#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestCertificate;

// A real HTTP server on 127.0.0.1 for the tests, on a free port, serving on threads of its own
// from construction to destruction. Routes are registered by the function given to the
// constructor, before the first request can arrive. Given a certificate it serves https.
class LocalHttpServer
{
public:
    struct Request {
        std::string path;
        std::string userAgent;
        std::string accept;
        int remotePort = 0; // tells connections apart
        std::string host;   // the Host header: tells the site's two names apart
        std::chrono::steady_clock::time_point at{};
        std::string method;         // "GET", "HEAD", ...
        std::string acceptEncoding; // the compressed forms the client takes; "" when it named none
    };

    explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes,
                             const TestCertificate* certificate = nullptr);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    // Every request so far, in arrival order.
    std::vector<Request> Requests() const;
    // True once the server is shutting down; endless bodies end then.
    bool Stopping() const { return m_stopping.load(); }

    // A body that sends chunkSize bytes of 'x' every interval until total bytes are out. It
    // counts what it has sent in sent.
    static httplib::ContentProviderWithoutLength Drip(const LocalHttpServer& server, size_t chunkSize,
                                                      std::chrono::milliseconds interval, size_t total,
                                                      std::atomic<size_t>* sent = nullptr);

private:
    std::unique_ptr<httplib::Server> m_owned;
    httplib::Server& m_server;
    std::string m_scheme;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};
