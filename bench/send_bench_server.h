#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A child process that builds a JSON body (API-like unless told) in its own memory, listens on 127.0.0.1
// (port chosen by the system) and answers one request with it, so that none of the body's serving costs count
// in the benchmark's own peak memory. Start it before any thread exists (it forks).
class LoopbackJsonServer {
public:
    // Returns once the body is built and the port listens.
    LoopbackJsonServer(std::size_t bytes, bool pretty);
    // The same with the body `makeBody` returns, made in the child.
    explicit LoopbackJsonServer(const std::function<std::string()>& makeBody);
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
