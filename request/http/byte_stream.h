#pragma once

#include <cstddef>
#include <string_view>

// What the HTTP client talks to: plain TCP or TLS over it. Failures are thrown as
// QuovixError with the kind and message the user sees.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to `size` bytes into `data`, as soon as any have arrived; 0 once the peer has closed.
    virtual std::size_t readSome(char* data, std::size_t size) = 0;
    // Every byte of `bytes`, or a failure.
    virtual void writeAll(std::string_view bytes) = 0;
};
