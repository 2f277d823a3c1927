#include "loopback_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Binds a fresh socket to a free loopback port and returns the port.
std::uint16_t bindLoopback(int socket) {
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    return ntohs(address.sin_port);
}

// True when a connect to `port` completes within a short while.
bool connectCompletes(int socket, std::uint16_t port) {
    const sockaddr_in address = loopback(port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    pollfd entry{socket, POLLOUT, 0};
    return ::poll(&entry, 1, 200) > 0;
}

} // namespace

std::uint16_t refusingLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::uint16_t port = bindLoopback(socket);
    ::close(socket); // bound but never listening: the port is free and refuses
    return port;
}

LoopbackListener listenOnLoopback(int backlog) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) throw std::runtime_error("cannot open a socket");
    const std::uint16_t port = bindLoopback(socket);
    if (::listen(socket, backlog) != 0) throw std::runtime_error("cannot listen");
    return {socket, port};
}

FullBacklogListener::FullBacklogListener() {
    const LoopbackListener listener = listenOnLoopback(0);
    m_listener = listener.socket;
    m_port = listener.port;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        m_waiting.push_back(socket);
        if (!connectCompletes(socket, m_port)) return;
    }
    throw std::runtime_error("the accept queue never filled");
}

FullBacklogListener::~FullBacklogListener() {
    for (int socket : m_waiting)
        ::close(socket);
    ::close(m_listener);
}
