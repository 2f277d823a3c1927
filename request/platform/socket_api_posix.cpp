/*
 * Maps the shared socket names onto POSIX and Linux calls. A failed call leaves its reason in
 * errno, so lastFailure must run on the same thread before another call overwrites it.
 */
#include "socket_api.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace sockets {

Failure lastFailure() {
    switch (errno) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Two case labels of equal value do not compile, so this one exists only where the values
    // differ.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS: return Failure::Pending;
    case EINTR: return Failure::Interrupted;
    default: return Failure::Other;
    }
}

void startUp() {}

SocketHandle openTcp(int family, bool nonBlocking) {
    // Setting the flags at creation leaves no gap in which another thread's fork and exec could
    // pass the descriptor on.
    return ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
}

SocketHandle acceptConnection(SocketHandle listener) {
    // The new socket is a blocking one, whatever the listener's mode.
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

void closeSocket(SocketHandle socket) {
    ::close(socket);
}

std::ptrdiff_t sendSome(SocketHandle socket, const char* data, std::size_t size) {
    return ::send(socket, data, size, MSG_NOSIGNAL);
}

std::ptrdiff_t receiveSome(SocketHandle socket, char* data, std::size_t size) {
    return ::recv(socket, data, size, 0);
}

std::ptrdiff_t receiveSomeThenMore(SocketHandle socket, char* data, std::size_t size, char* more,
                                   std::size_t moreSize) {
    const iovec parts[2] = {{data, size}, {more, moreSize}};
    return ::readv(socket, parts, 2);
}

void shutdownSending(SocketHandle socket) {
    ::shutdown(socket, SHUT_WR);
}

int pollSockets(SocketPollEntry* entries, std::size_t count, int timeoutMs) {
    return ::poll(entries, nfds_t(count), timeoutMs);
}

int connectError(SocketHandle socket) {
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so the outcome can be fetched only once.
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

void setNoDelay(SocketHandle socket) {
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void setReceiveTimeout(SocketHandle socket, int timeoutMs) {
    // 2500 ms becomes 2 s and 500 * 1000 = 500000 microseconds; 0 means no time limit.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

} // namespace sockets
