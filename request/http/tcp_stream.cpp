/*
 * Moves bytes over one connected socket by trying the call first and waiting only when it reports
 * Pending. The waits go through pollFor(), which slices them into ticks so that the watch gets its
 * turn. Received bytes feed a slow-answer window that waitToRead() enforces together with the
 * silence limit. TlsStream drives the same waits and reports its own decrypted bytes through
 * noteReceived(), so both kinds of stream share one accounting.
 */
#include "http/tcp_stream.h"

#include "base/errors.h"
#include "base/program_limits.h"
#include "base/stream_messages.h"
#include "http/connect_attempts.h"
#include "http/exchange_watch.h"

#include "platform/socket_api.h"

#include <algorithm>

namespace {

constexpr std::string_view kReadSilence = "Timeout reading data from socket";
constexpr std::string_view kReadTooSlow = "Data from socket arrives too slowly";
constexpr std::string_view kWriteSilence = "Timeout writing data to socket";

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// poll() in ticks, each followed by a checkpoint of the watch (which may cancel), with a timeout
// that may exceed what an int holds; a signal resumes the wait.
int pollFor(SocketHandle socket, short events, milliseconds timeout, ExchangeWatch& watch) {
    // A fixed deadline keeps ticks and interrupting signals from lengthening the wait. With a
    // timeout of 0 the socket is still polled once.
    const auto deadline = TcpStream::Clock::now() + timeout;
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - TcpStream::Clock::now()).count();
        SocketPollEntry entry{socket, events, 0};
        const int ready = sockets::pollSockets(
            &entry, 1, int(std::clamp<long long>(left, 0, limits::kProgressTick.count())));
        if (ready > 0 || (ready < 0 && sockets::lastFailure() != sockets::Failure::Interrupted)) return ready;
        // A poll that returns 0 may only mean the tick is over, so the clock decides whether the
        // whole wait is.
        if (ready == 0 && TcpStream::Clock::now() >= deadline) return 0;
        watch.checkpoint();
    }
}

} // namespace

TcpStream::TcpStream(const std::vector<IpAddress>& addresses, std::uint16_t port, std::string peerName,
                     const WaitLimits& limits, ExchangeWatch& watch)
    : m_peerName(std::move(peerName)), m_limits(limits), m_watch(watch) {
    m_socket = connectToFirstAnswering(addresses, port, m_peerName, m_limits.connect, m_watch);
    // The head and the body go out as two writes; without this the body could wait for
    // the peer's delayed acknowledgement of the head.
    sockets::setNoDelay(m_socket);
}

TcpStream::~TcpStream() {
    if (m_socket != kNoSocket) sockets::closeSocket(m_socket);
}

std::size_t TcpStream::readSome(char* data, std::size_t size) {
    return readSomeThenMore(data, size, nullptr, 0);
}

// A result of 0 means the peer closed and is returned like any other count. Pending and
// Interrupted both lead to another try; other failures throw.
std::size_t TcpStream::readSomeThenMore(char* data, std::size_t size, char* more, std::size_t moreSize) {
    for (;;) {
        const std::ptrdiff_t received =
            moreSize == 0 ? sockets::receiveSome(m_socket, data, size)
                          : sockets::receiveSomeThenMore(m_socket, data, size, more, moreSize);
        if (received >= 0) {
            noteReceived(std::size_t(received));
            return std::size_t(received);
        }
        const sockets::Failure failure = sockets::lastFailure();
        if (failure == sockets::Failure::Pending)
            waitToRead();
        else if (failure != sockets::Failure::Interrupted)
            throw QuovixError(ErrorKind::EHTTPClient, std::string(kStreamReadFailed));
    }
}

// A send may take only part: of 10 bytes with 4 sent, the next round offers the remaining 6.
void TcpStream::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::ptrdiff_t sent = sockets::sendSome(m_socket, bytes.data(), bytes.size());
        if (sent >= 0) {
            bytes.remove_prefix(std::size_t(sent));
            continue;
        }
        const sockets::Failure failure = sockets::lastFailure();
        if (failure == sockets::Failure::Pending)
            waitToWrite();
        else if (failure != sockets::Failure::Interrupted)
            throw QuovixError(ErrorKind::EWriteError, std::string(kStreamWriteFailed));
    }
}

// The shorter of the two limits sets the wait and the message: with 4 s of window left and a
// silence limit of 10 s, it waits 4 s and then reports slowness. A window already over is clamped
// to 0, so data that is already there still counts.
void TcpStream::waitToRead() {
    const auto now = Clock::now();
    if (!m_windowStart) m_windowStart = now;
    const auto windowLeft = duration_cast<milliseconds>(*m_windowStart + m_limits.slowAnswerWindow - now);
    const bool windowFirst = windowLeft < m_limits.silence;
    const int ready =
        pollFor(m_socket, POLLIN, std::max(milliseconds(0), std::min(windowLeft, m_limits.silence)), m_watch);
    if (ready > 0) return;
    if (ready < 0) throw QuovixError(ErrorKind::EHTTPClient, std::string(kStreamReadFailed));
    throw QuovixError(ErrorKind::EHTTPClient, std::string(windowFirst ? kReadTooSlow : kReadSilence));
}

// The silence limit starts afresh with each call, so it bounds one pause in writing and not the
// whole transfer.
void TcpStream::waitToWrite() {
    const int ready = pollFor(m_socket, POLLOUT, m_limits.silence, m_watch);
    if (ready > 0) return;
    if (ready < 0) throw QuovixError(ErrorKind::EWriteError, std::string(kStreamWriteFailed));
    throw QuovixError(ErrorKind::EWriteError, std::string(kWriteSilence));
}

// Neither the silence limit nor the window applies here, and running out of time is left to the
// caller to report, as the TLS handshake does with its own message.
bool TcpStream::waitUntil(Direction direction, Clock::time_point deadline) {
    const auto left = duration_cast<milliseconds>(deadline - Clock::now());
    const short events = direction == Direction::Read ? POLLIN : POLLOUT;
    return pollFor(m_socket, events, std::max(milliseconds(0), left), m_watch) > 0;
}

// Reaching the minimum starts a new window from zero, with no surplus carried over: with a minimum
// of 1000, reads of 600 and 700 reset the count to 0. Until then the old start stands, so a
// trickle of bytes cannot extend it.
void TcpStream::noteReceived(std::size_t size) {
    const auto now = Clock::now();
    if (!m_windowStart) m_windowStart = now;
    m_windowBytes += size;
    if (m_windowBytes >= m_limits.slowAnswerMinimum) {
        m_windowStart = now;
        m_windowBytes = 0;
    }
}
