/*
 * Runs an httplib server on a thread of its own and logs each request before it is routed. The
 * constructor sets everything up, binds, starts the thread and returns only when the server is
 * running; the destructor raises the stop flag, stops the server and joins. The log is written on
 * server threads and read by tests, so both sides take m_mutex.
 */
#include "LocalHttpServer.h"

#include "TestCertificate.h"

#include <stdexcept>

LocalHttpServer::LocalHttpServer(const std::function<void(httplib::Server&)>& routes,
                                 const TestCertificate* certificate)
    : m_owned(certificate ? std::make_unique<httplib::SSLServer>(certificate->CertificatePath().c_str(),
                                                                 certificate->KeyPath().c_str())
                          : std::make_unique<httplib::Server>()),
      m_server(*m_owned), m_scheme(certificate ? "https" : "http")
{
    if (!m_server.is_valid())
        throw std::runtime_error("cannot set up the test server");
    // Enough threads that connections kept alive by a pool of fetchers never starve new ones.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // In seconds: an idle kept-alive connection soon gives its pool thread back.
    m_server.set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this Nagle and delayed ACKs add 40 ms to each answer.
    m_server.set_tcp_nodelay(true);
    // Runs ahead of the routes, so requests that no route answers are logged too. Unhandled lets
    // the normal routing go on.
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({request.path, request.get_header_value("User-Agent"), request.get_header_value("Accept"),
                              request.remote_port, request.get_header_value("Host"), std::chrono::steady_clock::now(),
                              request.method, request.get_header_value("Accept-Encoding")});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(m_server);
    // Binding before the thread starts fixes the port for Url, and a failure can still throw with
    // no thread to join.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot bind a test server on 127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() is ignored until the server runs, so a test that ends at once would leave it
    // blocked in accept for ever.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag goes up first so that Drip bodies end at their next call; otherwise the join could wait
// for a long body to finish.
LocalHttpServer::~LocalHttpServer()
{
    m_stopping = true;
    m_server.stop();
    m_thread.join();
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// httplib calls the provider again and again, and each call sends one chunk, with done kept in the
// lambda. A total of 1000 in chunks of 400 goes out as 400, 400 and 200, and the fourth call ends
// the body. The server and sent are held by reference and pointer, so they must outlive the
// response.
httplib::ContentProviderWithoutLength LocalHttpServer::Drip(const LocalHttpServer& server, size_t chunkSize,
                                                            std::chrono::milliseconds interval, size_t total,
                                                            std::atomic<size_t>* sent)
{
    return [&server, chunkSize, interval, total, sent, done = size_t(0)](size_t, httplib::DataSink& sink) mutable {
        if (server.Stopping() || !sink.is_writable())
            return false;
        if (done >= total) {
            sink.done();
            return true;
        }
        std::this_thread::sleep_for(interval);
        const size_t size = std::min(chunkSize, total - done);
        const std::string chunk(size, 'x');
        if (!sink.write(chunk.data(), chunk.size()))
            return false;
        done += size;
        if (sent)
            *sent += size;
        return true;
    };
}
