#pragma once

// The socket calls of both platforms behind one set of names: POSIX sockets, or Winsock 2
// on Windows. The address types and functions (sockaddr_in, sockaddr_in6, getaddrinfo, bind, listen,
// connect, htons, inet_pton) are the same on both and come with this header.
#include "socket_handle.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#endif

#include <cstddef>

#ifdef _WIN32
using SocketPollEntry = WSAPOLLFD;
#else
using SocketPollEntry = pollfd;
#endif

namespace sockets {

// Why the last socket call of this thread failed.
enum class Failure {
    Pending,     // would block, or a non-blocking connect is under way: wait and try again
    Interrupted, // a signal arrived: try again at once
    Other,
};
Failure lastFailure();

// Makes the socket library usable in this process (WSAStartup, once); every function here
// that opens a socket calls it, and so must code that resolves a name first.
void startUp();

// A TCP socket of `family` (AF_INET or AF_INET6) that child processes do not inherit; kNoSocket
// on failure.
SocketHandle openTcp(int family, bool nonBlocking);
// An accepted connection, not inherited either; kNoSocket on failure.
SocketHandle acceptConnection(SocketHandle listener);
void closeSocket(SocketHandle socket);

// send/recv: the count of bytes moved, or -1. Sending never raises SIGPIPE.
std::ptrdiff_t sendSome(SocketHandle socket, const char* data, std::size_t size);
std::ptrdiff_t receiveSome(SocketHandle socket, char* data, std::size_t size);
// One receive into `data` and, once that is full, into `more` (readv, WSARecv with two buffers).
std::ptrdiff_t receiveSomeThenMore(SocketHandle socket, char* data, std::size_t size, char* more,
                                   std::size_t moreSize);
void shutdownSending(SocketHandle socket);

// poll(): entries ready, 0 when the wait ran out, -1 on failure.
int pollSockets(SocketPollEntry* entries, std::size_t count, int timeoutMs);

// The outcome of a finished non-blocking connect: 0 when it succeeded.
int connectError(SocketHandle socket);
void setNoDelay(SocketHandle socket);
// Blocking receives on `socket` fail after `timeoutMs`.
void setReceiveTimeout(SocketHandle socket, int timeoutMs);

} // namespace sockets
