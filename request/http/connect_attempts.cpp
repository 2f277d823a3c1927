/*
 * Races TCP connects to a host's addresses and returns the first socket that connects. The main
 * loop starts attempts in list order, polls those under way for a short wait, and checks in with
 * the watch after each wait that brought no connection. The pending sockets belong to Attempts, so
 * leaving the loop by return or exception closes them, while the winner is taken off its list
 * first and passes to the caller.
 */
#include "http/connect_attempts.h"

#include "base/errors.h"
#include "base/program_limits.h"
#include "base/stream_messages.h"
#include "http/exchange_watch.h"
#include "http/socket_address.h"
#include "message_format.h"

#include "platform/socket_api.h"

#include <algorithm>

namespace {

constexpr std::string_view kConnectTimedOut = "Connection to %s timed out.";

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The connects under way; whatever is left open when they are let go is closed.
class Attempts {
public:
    Attempts() = default;
    Attempts(const Attempts&) = delete;
    Attempts& operator=(const Attempts&) = delete;
    ~Attempts() { closeAll(); }

    enum class Start { Connected, UnderWay, Failed };
    // Starts a connect to `address`; a connection made at once is the result.
    Start start(const IpAddress& address, std::uint16_t port, SocketHandle& connected) {
        const SocketAddress peer = socketAddress(address, port);
        const SocketHandle socket = sockets::openTcp(peer.family(), true);
        if (socket == kNoSocket) return Start::Failed;
        if (::connect(socket, peer.get(), peer.size) == 0) {
            connected = socket;
            return Start::Connected;
        }
        if (sockets::lastFailure() != sockets::Failure::Pending) {
            sockets::closeSocket(socket);
            return Start::Failed;
        }
        m_entries.push_back({socket, POLLOUT, 0});
        return Start::UnderWay;
    }

    bool empty() const { return m_entries.empty(); }

    // Waits up to `timeout` for the attempts; gives the socket of one that connected, or kNoSocket,
    // and drops those that failed.
    SocketHandle wait(milliseconds timeout) {
        for (SocketPollEntry& entry : m_entries)
            entry.revents = 0;
        const int ready = sockets::pollSockets(m_entries.data(), m_entries.size(), int(timeout.count()));
        // An interrupted poll counts as a wait without news, and the entries are still checked
        // below. After another failure the list is empty, so the caller goes straight on to the
        // next address or gives up.
        if (ready < 0 && sockets::lastFailure() != sockets::Failure::Interrupted) {
            closeAll();
            return kNoSocket;
        }
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            // The outcome is read back rather than taken from poll(): some systems do not flag a
            // refused non-blocking connect as ready.
            const int error = sockets::connectError(entry->fd);
            // A connect still under way can show no error either, so success also needs a flag
            // from poll; without one the entry stays for the next wait.
            if (error == 0 && entry->revents != 0) {
                const SocketHandle socket = entry->fd;
                m_entries.erase(entry);
                return socket;
            }
            if (error != 0) {
                sockets::closeSocket(entry->fd);
                entry = m_entries.erase(entry);
            } else {
                ++entry;
            }
        }
        return kNoSocket;
    }

private:
    void closeAll() {
        for (const SocketPollEntry& entry : m_entries)
            sockets::closeSocket(entry.fd);
        m_entries.clear();
    }

    std::vector<SocketPollEntry> m_entries;
};

} // namespace

SocketHandle connectToFirstAnswering(const std::vector<IpAddress>& addresses, std::uint16_t port,
                                     const std::string& peerName, milliseconds limit, ExchangeWatch& watch) {
    const auto deadline = Clock::now() + limit;
    Attempts attempts;
    std::size_t next = 0;
    auto nextStart = Clock::now();
    for (;;) {
        // With nothing under way the delay is ignored, so addresses that fail at once are gone
        // through in a single pass.
        while (next < addresses.size() && (attempts.empty() || Clock::now() >= nextStart)) {
            SocketHandle connected = kNoSocket;
            const Attempts::Start started = attempts.start(addresses[next++], port, connected);
            if (started == Attempts::Start::Connected) return connected;
            if (started == Attempts::Start::UnderWay) nextStart = Clock::now() + limits::kConnectAttemptDelay;
        }
        // The loop above stops with nothing under way only when no address is left, which includes
        // an empty list.
        if (attempts.empty())
            throw QuovixError(ErrorKind::ESocketError, formatMessage(kConnectFailed, {peerName}));
        const auto now = Clock::now();
        if (now >= deadline)
            throw QuovixError(ErrorKind::ESocketError, formatMessage(kConnectTimedOut, {peerName}));
        // While addresses remain, the next start bounds the wait, afterwards only the deadline.
        // The tick caps both: with the next start 250 ms off and a tick of 100 ms, the polls last
        // 100, 100 and about 50 ms. A start that has just come due gives a negative span, which
        // the clamp turns into 0.
        const auto until = std::min(deadline, next < addresses.size() ? nextStart : deadline);
        const auto wait =
            std::clamp(duration_cast<milliseconds>(until - now), milliseconds(0), limits::kProgressTick);
        if (const SocketHandle socket = attempts.wait(wait); socket != kNoSocket) return socket;
        watch.checkpoint();
    }
}
