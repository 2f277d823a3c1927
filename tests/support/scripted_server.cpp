/*
 * Plays a list of steps to one client on a loopback port, from a thread of its own, so that a test
 * can face the client with slow, cut or stalled replies. The constructor listens before it starts
 * the thread, so a client may connect as soon as the object exists. The thread gathers what it
 * reads in m_received, and received() joins it before handing that out. The destructor raises the
 * stop, joins, and only then closes the sockets the thread was using.
 */
#include "scripted_server.h"

#include "platform/socket_api.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// No test waits longer than this for the client; a fault then fails the test instead of hanging it.
constexpr int kGiveUpMs = 20000;

// Waits until `socket` is ready for `events` (POLLIN, POLLOUT); false on stop or when the client is
// given up on.
bool waitUntilReady(SocketHandle socket, short events, const StopSignal& stop) {
    // The stop is polled beside the socket, so raising it ends a wait early; when both are ready,
    // the stop wins.
    SocketPollEntry entries[] = {{socket, events, 0}, {stop.socket(), POLLIN, 0}};
    return sockets::pollSockets(entries, 2, kGiveUpMs) > 0 && (entries[1].revents & POLLIN) == 0;
}

// The server's sends wait for room in polls that also watch the stop: a client that stopped reading
// may close without a reset (Wine's sockets do), and a blocking send would then never return.
void makeNonBlocking(SocketHandle socket) {
#ifdef _WIN32
    u_long on = 1;
    ::ioctlsocket(socket, FIONBIO, &on);
#else
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
#endif
}

// Finds the header in any letter case, and gives 0 without one. The match is 17 characters long (2
// for the line end, 14 for the name, 1 for the colon), and strtoul skips the blank before the
// digits.
std::size_t contentLengthOf(std::string_view head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

} // namespace

ScriptedServer::ScriptedServer(std::vector<Step> script, Loopback address, std::uint16_t port)
    : m_address(address) {
    const LoopbackListener listener = listenOnLoopback(1, address, port);
    m_listener = listener.socket;
    m_port = listener.port;
    m_thread = std::thread(&ScriptedServer::serve, this, std::move(script));
}

ScriptedServer::~ScriptedServer() {
    m_stop.raise();
    if (m_thread.joinable()) m_thread.join();
    for (SocketHandle socket : {m_listener, m_connection})
        if (socket != kNoSocket) sockets::closeSocket(socket);
}

std::string ScriptedServer::url(std::string_view target) const {
    const char* host = m_address == Loopback::V4 ? "127.0.0.1" : "[::1]";
    return "http://" + std::string(host) + ":" + std::to_string(m_port) + std::string(target);
}

std::string ScriptedServer::received() {
    // After the join nothing else writes m_received, so it needs no lock. The call therefore waits
    // for the script to end; a later call returns the same bytes.
    if (m_thread.joinable()) m_thread.join();
    return m_received;
}

void ScriptedServer::serve(std::vector<Step> script) {
    if (!waitUntilReady(m_listener, POLLIN, m_stop)) return;
    m_connection = sockets::acceptConnection(m_listener);
    if (m_connection == kNoSocket) return;
    makeNonBlocking(m_connection);
    for (const Step& step : script) {
        switch (step.kind) {
        case Step::Kind::AwaitRequest:
            while (!holdsWholeRequest())
                if (!readMore()) return;
            break;
        case Step::Kind::Send:
            if (step.interval.count() == 0) {
                sendAll(step.bytes);
                break;
            }
            for (const char& byte : step.bytes)
                if (!sendAll(std::string_view(&byte, 1)) || !sleepUnlessStopped(step.interval)) return;
            break;
        case Step::Kind::Stream:
            // Repeats the bytes until the client is gone, takes nothing for too long, or the stop
            // is raised; later steps are not reached.
            while (sendAll(step.bytes) && sleepUnlessStopped(step.interval)) {
            }
            return;
        case Step::Kind::Pause:
            if (!sleepUnlessStopped(step.interval)) return;
            break;
        case Step::Kind::Hold:
            // Sends nothing and keeps the connection open until the client closes it, stays silent
            // for kGiveUpMs, or the stop comes.
            while (readMore()) {
            }
            return;
        case Step::Kind::Reset: {
            // Lingering for zero seconds makes the close below send a reset instead of an orderly
            // end.
            const linger abort{1, 0};
            ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                         sizeof abort);
            [[fallthrough]];
        }
        case Step::Kind::Close:
            sockets::closeSocket(m_connection);
            m_connection = kNoSocket;
            return;
        }
    }
    // Ending only the sending side shows the client the end of the reply. Reading on matters
    // because closing with unread bytes can cause a reset that costs the client the reply's tail.
    sockets::shutdownSending(m_connection);
    while (readMore()) {
    }
}

bool ScriptedServer::sendAll(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!waitUntilReady(m_connection, POLLOUT, m_stop)) return false;
        const std::ptrdiff_t sent = sockets::sendSome(m_connection, bytes.data(), bytes.size());
        // A send may take only part of the bytes. A failure other than Other is passing, so the
        // loop waits for room and tries again.
        if (sent > 0)
            bytes.remove_prefix(std::size_t(sent));
        else if (sockets::lastFailure() == sockets::Failure::Other)
            return false;
    }
    return true;
}

bool ScriptedServer::readMore() {
    if (!waitUntilReady(m_connection, POLLIN, m_stop)) return false;
    char block[65536];
    const std::ptrdiff_t got = sockets::receiveSome(m_connection, block, sizeof block);
    if (got <= 0) return false;
    m_received.append(block, std::size_t(got));
    return true;
}

bool ScriptedServer::sleepUnlessStopped(std::chrono::milliseconds length) const {
    SocketPollEntry stop{m_stop.socket(), POLLIN, 0};
    // 0 means the whole time passed without a stop; a length of 0 just checks for one.
    return sockets::pollSockets(&stop, 1, int(length.count())) == 0;
}

bool ScriptedServer::holdsWholeRequest() const {
    const auto headEnd = m_received.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    // A head of 40 bytes that announces 5 needs 40 + 4 + 5 = 49 bytes, the 4 being the blank
    // line's match.
    return m_received.size() >=
           headEnd + 4 + contentLengthOf(std::string_view(m_received).substr(0, headEnd));
}
