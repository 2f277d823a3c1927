#pragma once

#include "loopback_ports.h"
#include "platform/socket_handle.h"
#include "stop_signal.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A loopback HTTP peer for one connection. It listens on 127.0.0.1 (or ::1) at a free port (or a
// chosen one), accepts
// one connection, records every byte the client sends and plays its script. After the
// script it closes its sending side and keeps recording until the client closes.
class ScriptedServer {
public:
    struct Step {
        enum class Kind { AwaitRequest, Send, Pause, Hold, Close, Reset, Stream } kind;
        std::string bytes;                    // Send, Stream
        std::chrono::milliseconds interval{}; // Send: between single bytes (0: all at once); Pause: length;
                                              // Stream: between repeats
    };
    // Reads until a whole request has arrived: the head and as many bytes as its Content-Length says.
    static Step awaitRequest() { return {Step::Kind::AwaitRequest, {}, {}}; }
    static Step send(std::string bytes) { return {Step::Kind::Send, std::move(bytes), {}}; }
    // One byte at a time, `interval` apart.
    static Step drip(std::string bytes, std::chrono::milliseconds interval) {
        return {Step::Kind::Send, std::move(bytes), interval};
    }
    static Step pause(std::chrono::milliseconds length) { return {Step::Kind::Pause, {}, length}; }
    // Sends `bytes` again and again, `interval` apart, until the client closes (a streaming endpoint).
    static Step stream(std::string bytes, std::chrono::milliseconds interval) {
        return {Step::Kind::Stream, std::move(bytes), interval};
    }
    // Says nothing more and keeps the connection open until the client closes it.
    static Step hold() { return {Step::Kind::Hold, {}, {}}; }
    // Closes the connection at once, unread bytes and all (the client sees a reset).
    static Step close() { return {Step::Kind::Close, {}, {}}; }
    // Resets the connection: closes it without lingering, whatever the client has or has not read.
    static Step reset() { return {Step::Kind::Reset, {}, {}}; }

    explicit ScriptedServer(std::vector<Step> script, Loopback address = Loopback::V4,
                            std::uint16_t port = 0);
    // Waits for the request, replies with exactly `reply` and closes.
    explicit ScriptedServer(std::string reply) : ScriptedServer({awaitRequest(), send(std::move(reply))}) {}
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or "http://[::1]:<port>") followed by `target`.
    std::string url(std::string_view target = "/") const;
    // Every byte the client sent; waits until the client has closed the connection.
    std::string received();

private:
    void serve(std::vector<Step> script);
    bool readMore();                      // false once the client has closed, or on stop
    bool sendAll(std::string_view bytes); // false when the client stopped taking them, or on stop
    bool sleepUnlessStopped(std::chrono::milliseconds length) const;
    bool holdsWholeRequest() const;

    Loopback m_address;
    SocketHandle m_listener = kNoSocket;
    SocketHandle m_connection = kNoSocket;
    StopSignal m_stop;
    std::uint16_t m_port = 0;
    std::string m_received;
    std::thread m_thread;
};
