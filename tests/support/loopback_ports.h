#pragma once

#include "platform/socket_handle.h"

#include <cstdint>
#include <vector>

// A socket listening on a free loopback port, with that port.
struct LoopbackListener {
    SocketHandle socket;
    std::uint16_t port;
};
LoopbackListener listenOnLoopback(int backlog);

// A blocking connection to `port` on 127.0.0.1.
SocketHandle connectToLoopback(std::uint16_t port);

// A loopback port where nothing listens: connecting to it is refused.
std::uint16_t refusingLoopbackPort();

// A loopback listener whose accept queue is full: a further connect neither completes nor
// is refused, so it hangs until the client's own limit, with no traffic off the machine.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    SocketHandle m_listener = kNoSocket;
    std::uint16_t m_port = 0;
    std::vector<SocketHandle> m_waiting; // connects that filled the queue, never accepted
};
