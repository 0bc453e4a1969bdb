#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A listening socket on 127.0.0.1 for answers no HTTP server would give. Without a handler it
// never accepts: clients connect through the backlog and wait for ever. With one, each accepted
// connection runs the handler on a thread of its own with the socket, which is shut down after.
class RawTcpServer
{
public:
    using Handler = std::function<void(int socket)>;

    explicit RawTcpServer(Handler handler = nullptr);
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    std::string Url(const std::string& path = "/") const;

    // Reads up to the end of the request's header block.
    static std::string ReadRequest(int socket);
    static void SendText(int socket, const std::string& text);
    // Blocks until the client closes or the server ends.
    static void WaitForClose(int socket);

private:
    void AcceptLoop();

    int m_listener = -1;
    int m_port = 0;
    Handler m_handler;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<int> m_sockets;
};
