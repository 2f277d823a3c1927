/*
 * Gives a client everything it needs to run an exchange that gets stuck in one chosen phase. The
 * constructor picks a peer that goes along up to that phase and no further: a scripted server, a
 * listener with a full backlog, or a bare listener nobody accepts from. Name resolution has no
 * peer; settings() supplies a resolver that blocks instead. URL, method, body and settings belong
 * together, so a client takes them all from the same object.
 */
#include "stalled_exchange.h"

#include "base/errors.h"
#include "platform/socket_api.h"

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {
std::string loopbackUrl(const char* scheme, std::uint16_t port) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/stalled";
}

// More than the client's send buffer (at most 4 MB by default) and the peer's small receive buffer take in.
constexpr std::size_t kUnsendableBodySize = 8u << 20;
// The system still completes connections on the bare listener and takes in bytes up to this size,
// so it must stay well below the body.
constexpr int kPeerReceiveBuffer = 64 * 1024;
} // namespace

StalledExchange::StalledExchange(ExchangePhase phase) : m_phase(phase) {
    using S = ScriptedServer;
    switch (phase) {
    case ExchangePhase::Resolving: m_url = "http://stalled.invalid/stalled"; break;
    case ExchangePhase::Connecting:
        m_backlog = std::make_unique<FullBacklogListener>();
        m_url = loopbackUrl("http", m_backlog->port());
        break;
    case ExchangePhase::TlsHandshake:
        m_server = std::make_unique<S>(std::vector<S::Step>{S::hold()});
        m_url = loopbackUrl("https", m_server->port());
        break;
    case ExchangePhase::Sending: {
        const LoopbackListener listener = listenOnLoopback(1); // accepted by the system, never read
        // The member takes the handle over, so that the destructor closes it. The buffer is set on
        // the listener before the URL is known to a client, because accepted connections inherit
        // it.
        m_silentListener = listener.socket;
        ::setsockopt(m_silentListener, SOL_SOCKET, SO_RCVBUF,
                     reinterpret_cast<const char*>(&kPeerReceiveBuffer), sizeof kPeerReceiveBuffer);
        m_url = loopbackUrl("http", listener.port);
        // 8u << 20 is 8,388,608 bytes. A body that is not empty also turns method() into POST.
        m_body.assign(kUnsendableBodySize, 'b');
        break;
    }
    case ExchangePhase::Waiting:
        m_server = std::make_unique<S>(std::vector<S::Step>{S::awaitRequest(), S::hold()});
        m_url = m_server->url("/stalled");
        break;
    case ExchangePhase::ReadingHead:
        // The header line is complete but the blank line that ends a head is missing, so the
        // client has to go on reading.
        m_server = std::make_unique<S>(
            std::vector<S::Step>{S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nX-First: 1\r\n"), S::hold()});
        m_url = m_server->url("/stalled");
        break;
    case ExchangePhase::ReadingBody:
        m_server = std::make_unique<S>(std::vector<S::Step>{
            S::awaitRequest(),
            S::send(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"),
            S::stream(kStreamChunk, 100ms)});
        m_url = m_server->url("/stalled");
        break;
    case ExchangePhase::BuildingTree: // after the exchange: no peer holds it
        throw std::invalid_argument("the tree's parse is no phase of the exchange");
    }
}

StalledExchange::~StalledExchange() {
    if (m_silentListener != kNoSocket) sockets::closeSocket(m_silentListener);
}

ExchangeSettings StalledExchange::settings() const {
    ExchangeSettings settings;
    settings.waits.connect = 20s;
    if (m_phase == ExchangePhase::Resolving) {
        settings.resolveHost = [](const std::string& host) -> std::vector<IpAddress> {
            // The sleep cannot be interrupted: a lookup nobody waits for still runs its 10
            // seconds, then fails by throwing.
            std::this_thread::sleep_for(10s);
            throw QuovixError(ErrorKind::ESocketError, "Host name resolution for \"" + host + "\" failed.");
        };
    }
    return settings;
}

std::string StalledExchange::received() {
    return m_server ? m_server->received() : std::string();
}
