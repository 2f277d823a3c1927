/*
 * Forks a child that serves one body over loopback while the parent keeps only its port and size.
 * The constructor waits on a pipe until the child has built the body and is listening, so a
 * request can be sent as soon as it returns. The child then answers connections one at a time and
 * exits after the agreed number, or at once when a socket call fails. The destructor reaps it,
 * killing it first if it still runs.
 */
#include "send_bench_server.h"

#include "loopback_ports.h"
#include "send_bench_body.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

struct Ready {
    std::uint16_t port;
    std::size_t bodySize;
};

// _Exit skips the exit handlers and static destructors that the child inherited through fork.
[[noreturn]] void die(const char* what) {
    std::perror(what);
    std::_Exit(1);
}

constexpr std::size_t kChunkSize = 64 << 10;

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed connection
// into an error return instead of SIGPIPE, so die() can report it.
void writeAll(int fd, const char* data, std::size_t size, int flags = 0) {
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL | flags);
        if (written < 0) die("send");
        data += written;
        size -= std::size_t(written);
    }
}

std::string headFor(BodyFraming framing, std::size_t bodySize) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n";
    if (framing == BodyFraming::Length) head += "Content-Length: " + std::to_string(bodySize) + "\r\n";
    if (framing == BodyFraming::Chunked) head += "Transfer-Encoding: chunked\r\n";
    return head + "Connection: close\r\n\r\n";
}

// A body of 150000 bytes goes out in chunks whose size lines read 10000, 10000 and 49f0. MSG_MORE
// lets the size line and data wait for the CRLF, which is sent without it. An empty body sends
// only the final zero chunk.
void writeChunked(int peer, const std::string& body) {
    for (std::size_t at = 0; at < body.size(); at += kChunkSize) {
        const std::size_t size = std::min(kChunkSize, body.size() - at);
        char sizeLine[32];
        const int lineLength = std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", size);
        writeAll(peer, sizeLine, std::size_t(lineLength), MSG_MORE);
        writeAll(peer, body.data() + at, size, MSG_MORE);
        writeAll(peer, "\r\n", 2);
    }
    writeAll(peer, "0\r\n\r\n", 5);
}

// Reads the request head (the client sends no body with GET) and answers it.
void serveOne(int listener, const std::string& body, BodyFraming framing) {
    const int peer = ::accept(listener, nullptr, nullptr);
    if (peer < 0) die("accept");
    std::string request;
    char block[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(peer, block, sizeof block, 0);
        if (got <= 0) die("recv");
        request.append(block, std::size_t(got));
    }
    const std::string head = headFor(framing, body.size());
    writeAll(peer, head.data(), head.size());
    if (framing == BodyFraming::Chunked)
        writeChunked(peer, body);
    else
        writeAll(peer, body.data(), body.size());
    ::shutdown(peer, SHUT_WR);
    // Waits for the client to close its side: closing with unread input could reset the connection
    // and lose body bytes still in flight.
    while (::recv(peer, block, sizeof block, 0) > 0) {
    }
    ::close(peer);
}

[[noreturn]] void runChild(int readyPipe, const std::function<std::string()>& makeBody, BodyFraming framing,
                           int requests) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the benchmark
    const std::string body = makeBody();
    const LoopbackListener listener = listenOnLoopback(requests);
    const Ready ready{listener.port, body.size()};
    if (::write(readyPipe, &ready, sizeof ready) != ssize_t(sizeof ready)) die("write");
    ::close(readyPipe);
    for (int served = 0; served < requests; ++served)
        serveOne(listener.socket, body, framing);
    std::_Exit(0);
}

} // namespace

LoopbackJsonServer::LoopbackJsonServer(std::size_t bytes, bool pretty, BodyFraming framing, int requests)
    : LoopbackJsonServer([bytes, pretty] { return makeApiJsonBody(bytes, pretty); }, framing, requests) {}

LoopbackJsonServer::LoopbackJsonServer(const std::function<std::string()>& makeBody, BodyFraming framing,
                                       int requests) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork");
    if (m_pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], makeBody, framing, requests);
    }
    ::close(fds[1]);
    Ready ready{};
    // The parent has already closed its write end, so a child that dies early gives end of file
    // here instead of an endless wait.
    const bool got = ::read(fds[0], &ready, sizeof ready) == ssize_t(sizeof ready);
    ::close(fds[0]);
    if (!got) throw std::runtime_error("the server did not start");
    m_port = ready.port;
    m_bodySize = ready.bodySize;
}

LoopbackJsonServer::~LoopbackJsonServer() {
    if (m_pid <= 0) return;
    // Zero means the child is still running; one that has already exited is reaped by this call.
    if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}
