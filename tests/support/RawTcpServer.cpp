/*
 * Accepts plain TCP connections on the loopback address and hands each socket to the handler on a
 * new thread. AcceptLoop records sockets and threads under m_mutex, and the destructor uses these
 * lists to wake, join and close them. The static helpers are for handlers to read a request, send
 * bytes or hold a connection open.
 */
#include "RawTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

RawTcpServer::RawTcpServer(Handler handler) : m_handler(std::move(handler))
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Port 0 in the zeroed address lets the system choose a free port; getsockname then writes the
    // chosen one back into address.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    if (m_handler)
        m_acceptor = std::thread(&RawTcpServer::AcceptLoop, this);
}

RawTcpServer::~RawTcpServer()
{
    // Shutting the listener down ends accept(); shutting the connections down ends their reads.
    shutdown(m_listener, SHUT_RDWR);
    // After this join nothing adds to the lists any more, so the loops below the locked block can
    // read them without the mutex.
    if (m_acceptor.joinable())
        m_acceptor.join();
    {
        std::lock_guard lock(m_mutex);
        for (int socket : m_sockets)
            shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& connection : m_connections)
        connection.join();
    // Closed only now, so that no descriptor number is reused while a shutdown may still name it.
    for (int socket : m_sockets)
        close(socket);
    close(m_listener);
}

std::string RawTcpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void RawTcpServer::AcceptLoop()
{
    for (;;) {
        const int socket = accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            return;
        std::lock_guard lock(m_mutex);
        m_sockets.push_back(socket);
        m_connections.emplace_back([this, socket] {
            m_handler(socket);
            // Only shut down, not closed: the number stays in m_sockets for the destructor to
            // close.
            shutdown(socket, SHUT_RDWR);
        });
    }
}

// The whole text is searched after each read, so a blank line split over two reads is still found.
// The result may hold bytes past the headers, or only part of them if the client closed early.
std::string RawTcpServer::ReadRequest(int socket)
{
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = recv(socket, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        request.append(buffer, size_t(count));
    }
    return request;
}

void RawTcpServer::WaitForClose(int socket)
{
    char buffer[256];
    while (recv(socket, buffer, sizeof(buffer), 0) > 0) {
    }
}

void RawTcpServer::SendText(int socket, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL makes a closed peer an
        // error here and not a SIGPIPE that ends the process.
        const ssize_t count = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += size_t(count);
    }
}
