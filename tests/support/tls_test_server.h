#pragma once

#include "loopback_ports.h"
#include "platform/socket_handle.h"
#include "stop_signal.h"
#include "test_ca.h"

#include <cstdint>
#include <string>
#include <thread>

// A loopback TLS server for one connection (on 127.0.0.1 or ::1): it presents the given certificate, reads
// the request head and replies with exactly `reply`. A client that rejects the handshake just ends the
// connection.
class TlsTestServer {
public:
    TlsTestServer(const CertificateFiles& identity, std::string reply, Loopback address = Loopback::V4);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // The request head as it arrived; empty when no handshake completed.
    std::string received();
    // The server name the client indicated; empty when none. Valid after received().
    const std::string& indicatedName() const { return m_indicatedName; }

private:
    void serve(CertificateFiles identity, std::string reply);

    SocketHandle m_listener = kNoSocket;
    StopSignal m_stop;
    std::uint16_t m_port = 0;
    std::string m_received;
    std::string m_indicatedName;
    std::thread m_thread;
};
