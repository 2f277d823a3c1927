/*
 * Joins two sockets through a loopback listener that is closed once they are connected; raise()
 * sends one byte that is not read here, so the reading end stays readable.
 */
#include "stop_signal.h"

#include "loopback_ports.h"
#include "platform/socket_api.h"

#include <stdexcept>

StopSignal::StopSignal() {
    const LoopbackListener listener = listenOnLoopback(1);
    // Connecting before accepting works on one thread, since the backlog completes the connection.
    m_writeEnd = connectToLoopback(listener.port);
    m_readEnd = sockets::acceptConnection(listener.socket);
    sockets::closeSocket(listener.socket);
    if (m_readEnd == kNoSocket) throw std::runtime_error("cannot accept the stop signal");
}

StopSignal::~StopSignal() {
    sockets::closeSocket(m_readEnd);
    sockets::closeSocket(m_writeEnd);
}

void StopSignal::raise() {
    sockets::sendSome(m_writeEnd, "x", 1);
}
