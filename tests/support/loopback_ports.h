#pragma once

#include "platform/socket_handle.h"

#include <cstdint>
#include <vector>

// The loopback addresses: 127.0.0.1 and ::1.
enum class Loopback { V4, V6 };

// A socket listening on loopback, with its port: a free one, or `port` (throws when it is taken).
struct LoopbackListener {
    SocketHandle socket;
    std::uint16_t port;
};
LoopbackListener listenOnLoopback(int backlog, Loopback address = Loopback::V4, std::uint16_t port = 0);

// A blocking connection to `port` on 127.0.0.1.
SocketHandle connectToLoopback(std::uint16_t port);

// A loopback port where nothing listens: connecting to it is refused.
std::uint16_t refusingLoopbackPort(Loopback address = Loopback::V4);

// Holds `port` on a loopback address without listening, so that connects to it are refused
// until it is let go, whatever else the machine starts. held() is false when the port was taken.
class RefusingLoopbackPort {
public:
    RefusingLoopbackPort(Loopback address, std::uint16_t port);
    ~RefusingLoopbackPort();
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;

    bool held() const { return m_socket != kNoSocket; }

private:
    SocketHandle m_socket = kNoSocket;
};

// A loopback listener whose accept queue is full: a further connect neither completes nor
// is refused, so it hangs until the client's own limit, with no traffic off the machine.
class FullBacklogListener {
public:
    explicit FullBacklogListener(Loopback address = Loopback::V4, std::uint16_t port = 0);
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    SocketHandle m_listener = kNoSocket;
    std::uint16_t m_port = 0;
    std::vector<SocketHandle> m_waiting; // connects that filled the queue, never accepted
};
