#include "discard_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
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
    const std::size_t at = head.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::atoll(head.c_str() + at + 17);
}
} // namespace

DiscardServer::DiscardServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

DiscardServer::~DiscardServer() {
    ::shutdown(m_listener, SHUT_RDWR);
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
    m_lastBodyBytes = body;
    ::send(connection, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
    ::shutdown(connection, SHUT_WR);
    // Let the client read the answer before the close.
    while (::recv(connection, block.data(), block.size(), 0) > 0) {
    }
}
