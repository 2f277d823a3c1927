/*
 * Opens TCP sockets on the loopback addresses and puts them into the states a client can meet:
 * listening, connected, refusing, or with a full accept queue. Each path opens a socket, then
 * binds or connects it to an address built by one helper; port 0 lets the system choose, and the
 * number is read back from the bound socket. Functions that return a handle leave closing it to
 * the caller, while the two classes close theirs in their destructors.
 */
#include "loopback_ports.h"

#include "http/socket_address.h"
#include "platform/socket_api.h"

#include <stdexcept>

namespace {

SocketAddress loopback(Loopback address, std::uint16_t port) {
    // The V4 branch sets no family and the V6 branch sets one byte, so both count on a new
    // IpAddress being V4 with zeroed bytes.
    IpAddress ip;
    if (address == Loopback::V4) {
        ip.bytes = {127, 0, 0, 1};
    } else {
        ip.family = IpAddress::Family::V6;
        ip.bytes[15] = 1;
    }
    return socketAddress(ip, port);
}

// Binds `socket` to `port` (0: a free one) on a loopback address and returns the port; 0 when
// the port is taken.
std::uint16_t bindLoopback(SocketHandle socket, Loopback address, std::uint16_t port = 0) {
    SocketAddress bound = loopback(address, port);
    // 0 can stand for failure because a bound TCP socket never has port 0.
    if (::bind(socket, bound.get(), bound.size) != 0) return 0;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&bound.storage), &bound.size) != 0)
        throw std::runtime_error("cannot read a bound loopback port");
    return ntohs(address == Loopback::V4 ? reinterpret_cast<const sockaddr_in*>(bound.get())->sin_port
                                         : reinterpret_cast<const sockaddr_in6*>(bound.get())->sin6_port);
}

SocketHandle openOn(Loopback address, bool nonBlocking) {
    const SocketHandle socket = sockets::openTcp(address == Loopback::V4 ? AF_INET : AF_INET6, nonBlocking);
    if (socket == kNoSocket) throw std::runtime_error("cannot open a socket");
    return socket;
}

bool connectTo(SocketHandle socket, Loopback address, std::uint16_t port) {
    const SocketAddress peer = loopback(address, port);
    return ::connect(socket, peer.get(), peer.size) == 0;
}

// True when a connect to `port` completes within a short while.
bool connectCompletes(SocketHandle socket, Loopback address, std::uint16_t port) {
    // A non-blocking connect usually returns before the handshake is done. The socket turns
    // writable when it completes, so 200 ms without that counts as not completing.
    if (connectTo(socket, address, port)) return true;
    SocketPollEntry entry{socket, POLLOUT, 0};
    return sockets::pollSockets(&entry, 1, 200) > 0;
}

} // namespace

std::uint16_t refusingLoopbackPort(Loopback address) {
    const SocketHandle socket = openOn(address, false);
    const std::uint16_t port = bindLoopback(socket, address);
    sockets::closeSocket(socket); // bound but never listening: the port is free and refuses
    if (port == 0) throw std::runtime_error("cannot bind a loopback port");
    return port;
}

RefusingLoopbackPort::RefusingLoopbackPort(Loopback address, std::uint16_t port) {
    m_socket = openOn(address, false);
    if (bindLoopback(m_socket, address, port) != 0) return;
    // Back to kNoSocket, so that held() is false and the destructor does not close the handle a
    // second time.
    sockets::closeSocket(m_socket);
    m_socket = kNoSocket;
}

RefusingLoopbackPort::~RefusingLoopbackPort() {
    if (m_socket != kNoSocket) sockets::closeSocket(m_socket);
}

LoopbackListener listenOnLoopback(int backlog, Loopback address, std::uint16_t port) {
    const SocketHandle socket = openOn(address, false);
    const std::uint16_t bound = bindLoopback(socket, address, port);
    if (bound == 0 || ::listen(socket, backlog) != 0) {
        sockets::closeSocket(socket);
        throw std::runtime_error("cannot listen on a loopback port");
    }
    return {socket, bound};
}

SocketHandle connectToLoopback(std::uint16_t port) {
    const SocketHandle socket = openOn(Loopback::V4, false);
    if (!connectTo(socket, Loopback::V4, port)) throw std::runtime_error("cannot connect on loopback");
    return socket;
}

FullBacklogListener::FullBacklogListener(Loopback address, std::uint16_t port) {
    const LoopbackListener listener = listenOnLoopback(0, address, port);
    m_listener = listener.socket;
    m_port = listener.port;
    // Even with a backlog of 0 a system may queue a connection or more, so connects are added
    // until one hangs. If the first completes and the second does not, m_waiting holds two sockets
    // and the queue is full.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const SocketHandle socket = openOn(address, true);
        m_waiting.push_back(socket);
        if (!connectCompletes(socket, address, m_port)) return;
    }
    throw std::runtime_error("the accept queue never filled");
}

FullBacklogListener::~FullBacklogListener() {
    for (SocketHandle socket : m_waiting)
        sockets::closeSocket(socket);
    sockets::closeSocket(m_listener);
}
