#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// A loopback HTTP peer for upload benchmarks: listens on 127.0.0.1 (port chosen by the system), and for
// each connection reads the request head and as many body bytes as its Content-Length says, keeping
// none of them, then answers "204 No Content" and closes.
class DiscardServer {
public:
    DiscardServer();
    ~DiscardServer(); // stops accepting and joins its thread
    DiscardServer(const DiscardServer&) = delete;
    DiscardServer& operator=(const DiscardServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // Body bytes of the request answered last.
    std::int64_t lastBodyBytes() const { return m_lastBodyBytes; }

private:
    void serve();
    void answer(int connection);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<std::int64_t> m_lastBodyBytes{0};
    std::thread m_thread;
};
