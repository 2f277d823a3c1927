#include "loopback_ports.h"

#include "platform/socket_api.h"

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
std::uint16_t bindLoopback(SocketHandle socket) {
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    return ntohs(address.sin_port);
}

bool connectTo(SocketHandle socket, std::uint16_t port) {
    const sockaddr_in address = loopback(port);
    return ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// True when a connect to `port` completes within a short while.
bool connectCompletes(SocketHandle socket, std::uint16_t port) {
    if (connectTo(socket, port)) return true;
    SocketPollEntry entry{socket, POLLOUT, 0};
    return sockets::pollSockets(&entry, 1, 200) > 0;
}

} // namespace

std::uint16_t refusingLoopbackPort() {
    const SocketHandle socket = sockets::openTcp(false);
    const std::uint16_t port = bindLoopback(socket);
    sockets::closeSocket(socket); // bound but never listening: the port is free and refuses
    return port;
}

LoopbackListener listenOnLoopback(int backlog) {
    const SocketHandle socket = sockets::openTcp(false);
    if (socket == kNoSocket) throw std::runtime_error("cannot open a socket");
    const std::uint16_t port = bindLoopback(socket);
    if (::listen(socket, backlog) != 0) throw std::runtime_error("cannot listen");
    return {socket, port};
}

SocketHandle connectToLoopback(std::uint16_t port) {
    const SocketHandle socket = sockets::openTcp(false);
    if (socket == kNoSocket || !connectTo(socket, port))
        throw std::runtime_error("cannot connect on loopback");
    return socket;
}

FullBacklogListener::FullBacklogListener() {
    const LoopbackListener listener = listenOnLoopback(0);
    m_listener = listener.socket;
    m_port = listener.port;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const SocketHandle socket = sockets::openTcp(true);
        m_waiting.push_back(socket);
        if (!connectCompletes(socket, m_port)) return;
    }
    throw std::runtime_error("the accept queue never filled");
}

FullBacklogListener::~FullBacklogListener() {
    for (SocketHandle socket : m_waiting)
        sockets::closeSocket(socket);
    sockets::closeSocket(m_listener);
}
