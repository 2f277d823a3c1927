#pragma once

#include "platform/socket_handle.h"

// Tells a server thread blocked in poll() to stop: a loopback connection whose reading end
// the thread polls beside its own sockets and whose other end raise() writes to. A socket
// rather than a pipe, because Windows polls only sockets.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void raise();
    // Poll this for reading: it is readable once raise() was called.
    SocketHandle socket() const { return m_readEnd; }

private:
    SocketHandle m_readEnd = kNoSocket;
    SocketHandle m_writeEnd = kNoSocket;
};
