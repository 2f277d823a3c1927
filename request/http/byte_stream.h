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
    // The same, except that once `data` is full the same read may go on into `more`, saving a
    // system call where the stream can; the count is of both together.
    virtual std::size_t readSomeThenMore(char* data, std::size_t size, char* /*more*/,
                                         std::size_t /*moreSize*/) {
        return readSome(data, size);
    }
    // Every byte of `bytes`, or a failure.
    virtual void writeAll(std::string_view bytes) = 0;
};
