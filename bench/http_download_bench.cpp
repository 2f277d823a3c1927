// Download benchmark for the HTTP client. Two roles, run as separate processes so that the
// client's peak memory is its own:
//   http_download_bench serve              listens on 127.0.0.1, prints the port, serves
//                                           /length/<bytes> and /chunked/<bytes> until killed
//   http_download_bench fetch <url>        one GET through HttpClient; prints bytes, seconds,
//                                           MB/s and the peak resident memory of this process
#include "base/errors.h"
#include "bench_memory.h"
#include "http/http_client.h"
#include "loopback_ports.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kServeBlock = 1 << 20; // bytes per write, from one pattern buffer
constexpr std::size_t kChunkSize = 64 << 10; // a common server's chunk size

// Repeats send until everything is handed over, since one call may take only part of the data.
// MSG_NOSIGNAL turns a client that has gone away into a false result instead of a SIGPIPE that
// would end the server.
bool sendAll(int socket, const char* data, std::size_t size, int flags = 0) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL | flags);
        if (sent <= 0) return false;
        data += sent;
        size -= std::size_t(sent);
    }
    return true;
}

void serveOne(int connection, const std::vector<char>& pattern) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, std::size_t(got));
    }
    const auto pathStart = request.find(' ') + 1;
    // For "GET /length/1000 HTTP/1.1" the path starts at 4 and ends before the space at 16; the
    // digits after its last slash give a total of 1000.
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    const bool chunked = path.starts_with("/chunked/");
    const std::size_t total = std::strtoull(path.c_str() + path.rfind('/') + 1, nullptr, 10);
    const std::string head = chunked
                                 ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                 : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n";
    if (!sendAll(connection, head.data(), head.size())) return;
    for (std::size_t left = total; left > 0;) {
        const std::size_t size = std::min(left, chunked ? kChunkSize : kServeBlock);
        // Each chunk is its size in hex, the data and a CRLF: 100000 bytes go out as chunks of
        // 10000 and 86a0 hex. MSG_MORE lets the kernel join the three writes into full packets,
        // and the last one, sent without it, releases them.
        if (chunked) {
            char sizeLine[32];
            const int lineLength = std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", size);
            if (!sendAll(connection, sizeLine, std::size_t(lineLength), MSG_MORE) ||
                !sendAll(connection, pattern.data(), size, MSG_MORE) || !sendAll(connection, "\r\n", 2))
                return;
        } else if (!sendAll(connection, pattern.data(), size)) {
            return;
        }
        left -= size;
    }
    // The zero-size chunk ends a chunked body; without it the client would go on waiting for
    // another chunk. A total of 0 sends just this.
    if (chunked) sendAll(connection, "0\r\n\r\n", 5);
}

int serve() {
    const LoopbackListener listener = listenOnLoopback(4);
    std::printf("%d\n", listener.port);
    // Output to a pipe is buffered in full and this function keeps running, so without the flush a
    // script waiting for the port would not see it.
    std::fflush(stdout);
    std::vector<char> pattern(kServeBlock);
    // Filled once and reused for each response, so making the data costs nothing during a
    // transfer. A chunk is smaller than the pattern, so both kinds of body can be sent from its
    // start.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = char('a' + i % 26);
    for (;;) {
        const int connection = ::accept4(listener.socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        serveOne(connection, pattern);
        ::shutdown(connection, SHUT_WR);
        // After the end of sending is signalled, reads until the client closes too, because
        // closing with unread input can reset the connection and lose data still on its way.
        char drain[4096];
        while (::recv(connection, drain, sizeof drain, 0) > 0) {
        }
        ::close(connection);
    }
}

// The clock covers the whole request, from connecting to the last body byte. The body stays in
// memory until the figures are printed, so the peak includes it. A failed request prints its error
// to stderr and returns 1, leaving stdout empty.
int fetch(const char* url) {
    HttpClient client;
    QByteArray body;
    const auto start = std::chrono::steady_clock::now();
    try {
        body = client.perform("GET", url);
    } catch (const QuovixError& error) {
        std::fprintf(stderr, "%s\n", error.kindAndMessage().c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The rate counts megabytes of 1,000,000 bytes, while the peak memory figure divides kilobytes
    // by 1024.
    std::printf("bytes=%lld seconds=%.3f mb_per_s=%.0f peak_rss_mb=%.0f\n",
                static_cast<long long>(body.size()), seconds, double(body.size()) / 1e6 / seconds,
                peakRssMb());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "serve" && argc == 2) return serve();
    if (role == "fetch" && argc == 3) return fetch(argv[2]);
    std::fprintf(stderr, "usage: http_download_bench serve | fetch URL\n");
    return 2;
}
