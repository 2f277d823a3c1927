#pragma once

#include "http/byte_stream.h"
#include "http/ip_address.h"
#include "http/wait_limits.h"
#include "platform/socket_handle.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ExchangeWatch;

// A TCP connection to one of a host's addresses, IPv6 or IPv4. Every wait is
// bounded by the WaitLimits; running out of one is a failure with its own message. Every wait
// checks in with the exchange's watch each tick, so a cancel ends it at once.
class TcpStream : public ByteStream {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the first of `addresses` that answers (connect_attempts.h), all within
    // limits.connect. `peerName` ("host:port") names the peer in failure messages.
    TcpStream(const std::vector<IpAddress>& addresses, std::uint16_t port, std::string peerName,
              const WaitLimits& limits, ExchangeWatch& watch);
    ~TcpStream() override;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    std::size_t readSome(char* data, std::size_t size) override;
    std::size_t readSomeThenMore(char* data, std::size_t size, char* more, std::size_t moreSize) override;
    void writeAll(std::string_view bytes) override;

    // For a TLS layer on top, which reads and writes the socket itself.
    SocketHandle socket() const { return m_socket; }
    const std::string& peerName() const { return m_peerName; }
    // Waits until the socket is readable (writable): at most the silence limit, and for reading
    // not past the end of the slow-answer window. Throws when the wait runs out.
    void waitToRead();
    void waitToWrite();
    enum class Direction { Read, Write };
    // Waits until the socket is ready for `direction` or `deadline` passes; false when it passes first.
    bool waitUntil(Direction direction, Clock::time_point deadline);
    // Answer bytes received, counted against the slow-answer window.
    void noteReceived(std::size_t size);

private:
    SocketHandle m_socket = kNoSocket;
    std::string m_peerName;
    WaitLimits m_limits;
    ExchangeWatch& m_watch;
    std::optional<Clock::time_point> m_windowStart; // from the first wait for the answer
    std::size_t m_windowBytes = 0;
};
