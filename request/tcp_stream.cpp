/*
 * Carries bytes over one non-blocking IPv4 connection; waits on the socket go through pollFor, so
 * the watch gets its checkpoints while connecting, reading and writing alike. resolveIPv4 gives
 * the address the constructor connects to; afterwards readSome and writeAll try the socket first
 * and wait only when it would block. waitToRead and noteReceived share m_windowStart and
 * m_windowBytes to hold the peer to a minimum of bytes per window, beside the silence limit of a
 * single wait.
 */
#include "tcp_stream.h"

#include "errors.h"
#include "exchange_watch.h"
#include "host_resolution.h"
#include "message_format.h"
#include "program_limits.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::string_view kResolutionFailed = "Host name resolution for \"%s\" failed.";
constexpr std::string_view kConnectTimedOut = "Connection to %s timed out.";
constexpr std::string_view kConnectFailed = "Connect to %s failed.";
constexpr std::string_view kReadFailed = "Error reading data from socket";
constexpr std::string_view kReadSilence = "Timeout reading data from socket";
constexpr std::string_view kReadTooSlow = "Data from socket arrives too slowly";
constexpr std::string_view kWriteFailed = "Stream write error";
constexpr std::string_view kWriteSilence = "Timeout writing data to socket";

using std::chrono::duration_cast;
using std::chrono::milliseconds;

} // namespace

// A dotted address resolves to itself; any other name asks the system resolver, IPv4 only.
std::uint32_t resolveIPv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // c_str() would end at an embedded NUL and a shorter name would be looked up, so such a host
    // counts as unresolvable.
    const bool usable = host.find('\0') == std::string::npos;
    if (!usable || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        throw QuovixError(ErrorKind::ESocketError, formatMessage(kResolutionFailed, {host}));
    // Stays in network byte order, as connectTo puts it into sin_addr unchanged; copied out before
    // the list is freed.
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

namespace {

// poll() in ticks, each followed by a checkpoint of the watch (which may cancel), with a timeout
// that may exceed what an int holds; EINTR resumes the wait.
int pollFor(int socket, short events, milliseconds timeout, ExchangeWatch& watch) {
    // Fixed once, so that neither ticks nor signals lengthen the wait.
    const auto deadline = TcpStream::Clock::now() + timeout;
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - TcpStream::Clock::now()).count();
        pollfd entry{socket, events, 0};
        const int ready =
            ::poll(&entry, 1, int(std::clamp<long long>(left, 0, limits::kProgressTick.count())));
        // A positive result also covers an error or hang-up on the socket, which the caller's next
        // call on it reports.
        if (ready > 0 || (ready < 0 && errno != EINTR)) return ready;
        if (ready == 0 && TcpStream::Clock::now() >= deadline) return 0;
        watch.checkpoint();
    }
}

} // namespace

TcpStream::TcpStream(std::uint32_t address, std::uint16_t port, std::string peerName,
                     const WaitLimits& limits, ExchangeWatch& watch)
    : m_peerName(std::move(peerName)), m_limits(limits), m_watch(watch) {
    connectTo(address, port);
}

TcpStream::~TcpStream() {
    if (m_socket >= 0) ::close(m_socket);
}

void TcpStream::connectTo(std::uint32_t address, std::uint16_t port) {
    const auto failed = [this] {
        return QuovixError(ErrorKind::ESocketError, formatMessage(kConnectFailed, {m_peerName}));
    };
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0) throw failed();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS) throw failed();
        const int ready = pollFor(m_socket, POLLOUT, m_limits.connect, m_watch);
        if (ready == 0)
            throw QuovixError(ErrorKind::ESocketError, formatMessage(kConnectTimedOut, {m_peerName}));
        // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t length = sizeof error;
        if (ready < 0 || ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            throw failed();
    }
    // The head and the body go out as two writes; without this the body could wait for
    // the peer's delayed acknowledgement of the head.
    const int on = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Returns as soon as something has arrived, often less than `size`; 0 means the peer has closed
// its side.
std::size_t TcpStream::readSome(char* data, std::size_t size) {
    for (;;) {
        const ssize_t received = ::recv(m_socket, data, size, 0);
        if (received >= 0) {
            noteReceived(std::size_t(received));
            return std::size_t(received);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitToRead();
        else if (errno != EINTR)
            throw QuovixError(ErrorKind::EHTTPClient, std::string(kReadFailed));
    }
}

void TcpStream::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        // The kernel may take only part, and the loop sends the rest; MSG_NOSIGNAL makes a closed
        // connection an error here instead of a SIGPIPE.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            bytes.remove_prefix(std::size_t(sent));
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            waitToWrite();
        else if (errno != EINTR)
            throw QuovixError(ErrorKind::EWriteError, std::string(kWriteFailed));
    }
}

void TcpStream::waitToRead() {
    const auto now = Clock::now();
    if (!m_windowStart) m_windowStart = now;
    const auto windowLeft = duration_cast<milliseconds>(*m_windowStart + m_limits.slowAnswerWindow - now);
    // The nearer limit ends the wait and names the error. With a window of 60 s and a silence
    // limit of 30 s, a wait begun 40 s into the window lasts 20 s and fails as too slow; one begun
    // at 10 s lasts 30 s and fails as silence. A window already past polls once without waiting,
    // so data that is there still counts.
    const bool windowFirst = windowLeft < m_limits.silence;
    const int ready =
        pollFor(m_socket, POLLIN, std::max(milliseconds(0), std::min(windowLeft, m_limits.silence)), m_watch);
    if (ready > 0) return;
    if (ready < 0) throw QuovixError(ErrorKind::EHTTPClient, std::string(kReadFailed));
    throw QuovixError(ErrorKind::EHTTPClient, std::string(windowFirst ? kReadTooSlow : kReadSilence));
}

// The silence limit starts anew at each wait, so a long body may take longer in all while the peer
// keeps taking bytes.
void TcpStream::waitToWrite() {
    const int ready = pollFor(m_socket, POLLOUT, m_limits.silence, m_watch);
    if (ready > 0) return;
    if (ready < 0) throw QuovixError(ErrorKind::EWriteError, std::string(kWriteFailed));
    throw QuovixError(ErrorKind::EWriteError, std::string(kWriteSilence));
}

// False covers a poll error as well as a passed deadline.
bool TcpStream::waitUntil(short events, Clock::time_point deadline) {
    const auto left = duration_cast<milliseconds>(deadline - Clock::now());
    return pollFor(m_socket, events, std::max(milliseconds(0), left), m_watch) > 0;
}

void TcpStream::noteReceived(std::size_t size) {
    const auto now = Clock::now();
    if (!m_windowStart) m_windowStart = now;
    m_windowBytes += size;
    // The surplus is not carried over: with a minimum of 1000, reads of 600 and 700 bytes close
    // the window and the count restarts at 0.
    if (m_windowBytes >= m_limits.slowAnswerMinimum) {
        m_windowStart = now;
        m_windowBytes = 0;
    }
}
