/*
 * Counts the body bytes of each upload without keeping them, one connection at a time on a single
 * thread. The constructor sets the port before starting that thread, which serves until the
 * destructor shuts the listener down. The last body count is shared with the caller's thread
 * through an atomic.
 */
#include "discard_server.h"

#include "loopback_ports.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kReadBytes = 256 * 1024;
constexpr char kReply[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

std::int64_t contentLength(std::string head) {
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    // The leading CRLF ties the match to the start of a header line, and 17 is the length of the
    // search text. A head without the header counts as length 0.
    const std::size_t at = head.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::atoll(head.c_str() + at + 17);
}
} // namespace

DiscardServer::DiscardServer() {
    const LoopbackListener listener = listenOnLoopback(4);
    m_listener = listener.socket;
    m_port = listener.port;
    m_thread = std::thread([this] { serve(); });
}

DiscardServer::~DiscardServer() {
    ::shutdown(m_listener, SHUT_RDWR);
    // The shutdown makes a blocked accept fail, which ends serve; the descriptor is closed only
    // once the thread is done with it.
    m_thread.join();
    ::close(m_listener);
}

void DiscardServer::serve() {
    while (true) {
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0) return;
        answer(connection);
        ::close(connection);
    }
}

void DiscardServer::answer(int connection) {
    std::vector<char> block(kReadBytes);
    std::string head;
    std::int64_t body = 0;
    while (true) {
        const ssize_t received = ::recv(connection, block.data(), block.size(), 0);
        if (received <= 0) return;
        head.append(block.data(), std::size_t(received));
        const std::size_t end = head.find("\r\n\r\n");
        if (end != std::string::npos) {
            // The read that completes the head may also carry body bytes: 1000 received with the
            // blank line at 196 leave 800.
            body = std::int64_t(head.size() - end - 4);
            head.resize(end + 2);
            break;
        }
    }
    const std::int64_t expected = contentLength(head);
    while (body < expected) {
        const ssize_t received = ::recv(connection, block.data(), block.size(), 0);
        if (received <= 0) break;
        body += received;
    }
    // Stored before the reply goes out, so a client that has its answer reads its own count.
    m_lastBodyBytes = body;
    ::send(connection, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
    ::shutdown(connection, SHUT_WR);
    // Let the client read the answer before the close.
    while (::recv(connection, block.data(), block.size(), 0) > 0) {
    }
}
