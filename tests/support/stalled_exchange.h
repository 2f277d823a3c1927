#pragma once

#include "http/exchange_progress.h"
#include "http/exchange_settings.h"
#include "loopback_ports.h"
#include "scripted_server.h"

#include <memory>
#include <string>

// A loopback peer (or, for name resolution, a name server that takes for ever) that holds an
// exchange in one phase for as long as the client is willing to wait: the peer never answers the
// connect, the TLS hello or the request, stops in the middle of the head, never reads the body, or
// streams a chunked body that never ends (a chunk every 100 ms). The tree built after the exchange is no
// phase it can hold.
class StalledExchange {
public:
    explicit StalledExchange(ExchangePhase phase);
    ~StalledExchange();
    StalledExchange(const StalledExchange&) = delete;
    StalledExchange& operator=(const StalledExchange&) = delete;

    std::string url() const { return m_url; }
    // POST with a body too big for the socket buffers when sending stalls; GET otherwise.
    std::string method() const { return m_body.empty() ? "GET" : "POST"; }
    const std::string& body() const { return m_body; }
    // Waits long enough that only a cancel ends the exchange, and the slow name server.
    ExchangeSettings settings() const;
    // Whatever the client sent, once it has closed the connection (empty without a scripted server).
    std::string received();

    // The chunk the streaming body repeats, and its bytes once decoded.
    static constexpr const char* kStreamChunk = "8\r\ndata: x\n\r\n";
    static constexpr const char* kStreamData = "data: x\n";

private:
    ExchangePhase m_phase;
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<FullBacklogListener> m_backlog;
    SocketHandle m_silentListener = kNoSocket;
    std::string m_url;
    std::string m_body;
};
