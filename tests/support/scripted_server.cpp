#include "scripted_server.h"

#include "loopback_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace {

// No test waits longer than this for the client; a fault then fails the test instead of hanging it.
constexpr int kGiveUpMs = 20000;

bool waitReadable(int socket, int stopFd) {
    pollfd entries[] = {{socket, POLLIN, 0}, {stopFd, POLLIN, 0}};
    return ::poll(entries, 2, kGiveUpMs) > 0 && (entries[1].revents & POLLIN) == 0;
}

std::size_t contentLengthOf(std::string_view head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

} // namespace

ScriptedServer::ScriptedServer(std::vector<Step> script) {
    const LoopbackListener listener = listenOnLoopback(1);
    m_listener = listener.socket;
    m_port = listener.port;
    if (::pipe(m_stopPipe) != 0) throw std::runtime_error("scripted server cannot make its stop pipe");
    m_thread = std::thread(&ScriptedServer::serve, this, std::move(script));
}

ScriptedServer::~ScriptedServer() {
    (void)!::write(m_stopPipe[1], "x", 1);
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_listener, m_connection, m_stopPipe[0], m_stopPipe[1]})
        if (fd >= 0) ::close(fd);
}

std::string ScriptedServer::url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(target);
}

std::string ScriptedServer::received() {
    if (m_thread.joinable()) m_thread.join();
    return m_received;
}

void ScriptedServer::serve(std::vector<Step> script) {
    if (!waitReadable(m_listener, m_stopPipe[0])) return;
    m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_connection < 0) return;
    for (const Step& step : script) {
        switch (step.kind) {
        case Step::Kind::AwaitRequest:
            while (!holdsWholeRequest())
                if (!readMore()) return;
            break;
        case Step::Kind::Send:
            if (step.interval.count() == 0) {
                (void)!::send(m_connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
                break;
            }
            for (char byte : step.bytes)
                if (::send(m_connection, &byte, 1, MSG_NOSIGNAL) != 1 || !sleepUnlessStopped(step.interval))
                    return;
            break;
        case Step::Kind::Stream:
            while (::send(m_connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) > 0 &&
                   sleepUnlessStopped(step.interval)) {
            }
            return;
        case Step::Kind::Pause:
            if (!sleepUnlessStopped(step.interval)) return;
            break;
        case Step::Kind::Hold:
            while (readMore()) {
            }
            return;
        case Step::Kind::Close:
            ::close(m_connection);
            m_connection = -1;
            return;
        }
    }
    ::shutdown(m_connection, SHUT_WR);
    while (readMore()) {
    }
}

bool ScriptedServer::readMore() {
    if (!waitReadable(m_connection, m_stopPipe[0])) return false;
    char block[65536];
    const ssize_t got = ::recv(m_connection, block, sizeof block, 0);
    if (got <= 0) return false;
    m_received.append(block, std::size_t(got));
    return true;
}

bool ScriptedServer::sleepUnlessStopped(std::chrono::milliseconds length) const {
    pollfd stop{m_stopPipe[0], POLLIN, 0};
    return ::poll(&stop, 1, int(length.count())) == 0;
}

bool ScriptedServer::holdsWholeRequest() const {
    const auto headEnd = m_received.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    return m_received.size() >=
           headEnd + 4 + contentLengthOf(std::string_view(m_received).substr(0, headEnd));
}
