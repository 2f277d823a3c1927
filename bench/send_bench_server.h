#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// How the answer tells where its body ends.
enum class BodyFraming {
    Length,  // Content-Length
    Chunked, // Transfer-Encoding: chunked, in chunks of 64 KiB (a common server's)
    Close,   // neither: the body ends with the connection
};

// A child process that builds a JSON body (API-like unless told) in its own memory, listens on 127.0.0.1
// (port chosen by the system) and answers `requests` requests with it, one after the other, so that none
// of the body's serving costs count in the benchmark's own peak memory. Start it before any thread exists
// (it forks).
class LoopbackJsonServer {
public:
    // Returns once the body is built and the port listens.
    LoopbackJsonServer(std::size_t bytes, bool pretty, BodyFraming framing = BodyFraming::Length,
                       int requests = 1);
    // The same with the body `makeBody` returns, made in the child.
    explicit LoopbackJsonServer(const std::function<std::string()>& makeBody,
                                BodyFraming framing = BodyFraming::Length, int requests = 1);
    ~LoopbackJsonServer(); // ends the child by its PID if it is still there
    LoopbackJsonServer(const LoopbackJsonServer&) = delete;
    LoopbackJsonServer& operator=(const LoopbackJsonServer&) = delete;

    std::uint16_t port() const { return m_port; }
    std::size_t bodySize() const { return m_bodySize; }

private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
    std::size_t m_bodySize = 0;
};
