/*
 * Maps the shared socket names onto Winsock 2. openTcp starts the library itself before it creates
 * a socket. Failures are reported through WSAGetLastError rather than errno, so lastFailure has to
 * run on the same thread before another Winsock call replaces the code.
 */
#include "socket_api.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace sockets {

Failure lastFailure() {
    switch (::WSAGetLastError()) {
    // A non-blocking connect under way reports this code on Winsock, where POSIX has EINPROGRESS.
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS: return Failure::Pending;
    case WSAEINTR: return Failure::Interrupted;
    default: return Failure::Other;
    }
}

// Winsock counts its users; the program's one use lasts until the process ends.
void startUp() {
    // A static local is initialised once even when several threads arrive together, so WSAStartup
    // runs a single time.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

SocketHandle openTcp(int family, bool nonBlocking) {
    startUp();
    const SOCKET socket =
        ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    // INVALID_SOCKET has the same value as kNoSocket, so a failure can be returned as it is.
    if (socket == INVALID_SOCKET || !nonBlocking) return socket;
    // Winsock has no creation flag for non-blocking mode; it is switched on afterwards, and a
    // socket that refuses is closed rather than returned blocking.
    u_long on = 1;
    if (::ioctlsocket(socket, FIONBIO, &on) != 0) {
        ::closesocket(socket);
        return INVALID_SOCKET;
    }
    return socket;
}

SocketHandle acceptConnection(SocketHandle listener) {
    // accept takes no flag against inheritance, so it is cleared on the new handle.
    const SOCKET socket = ::accept(listener, nullptr, nullptr);
    if (socket != INVALID_SOCKET)
        ::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    return socket;
}

void closeSocket(SocketHandle socket) {
    ::closesocket(socket);
}

// Winsock counts in int; a longer transfer simply moves less per call.
std::ptrdiff_t sendSome(SocketHandle socket, const char* data, std::size_t size) {
    return ::send(socket, data, int(std::min<std::size_t>(size, INT_MAX)), 0);
}

std::ptrdiff_t receiveSome(SocketHandle socket, char* data, std::size_t size) {
    return ::recv(socket, data, int(std::min<std::size_t>(size, INT_MAX)), 0);
}

std::ptrdiff_t receiveSomeThenMore(SocketHandle socket, char* data, std::size_t size, char* more,
                                   std::size_t moreSize) {
    WSABUF parts[2] = {{ULONG(std::min<std::size_t>(size, INT_MAX)), data},
                       {ULONG(std::min<std::size_t>(moreSize, INT_MAX)), more}};
    DWORD received = 0;
    // WSARecv reads the flags as well as writing them, so they must start at 0.
    DWORD flags = 0;
    // WSARecv returns a status, with the count in received; this turns it into what recv gives:
    // the count, 0 once the peer has closed, or -1.
    if (::WSARecv(socket, parts, 2, &received, &flags, nullptr, nullptr) != 0) return -1;
    return std::ptrdiff_t(received);
}

void shutdownSending(SocketHandle socket) {
    ::shutdown(socket, SD_SEND);
}

int pollSockets(SocketPollEntry* entries, std::size_t count, int timeoutMs) {
    return ::WSAPoll(entries, ULONG(count), timeoutMs);
}

int connectError(SocketHandle socket) {
    int error = 0;
    int length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0)
        return ::WSAGetLastError();
    return error;
}

void setNoDelay(SocketHandle socket) {
    const BOOL on = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

void setReceiveTimeout(SocketHandle socket, int timeoutMs) {
    // Winsock takes this timeout as whole milliseconds, not a timeval: 2500 stays 2500, and 0
    // means no time limit.
    const DWORD timeout = DWORD(timeoutMs);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
}

} // namespace sockets
