#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Appends body bytes to the caller's buffer so that big downloads stay fast: room for a
// known length is reserved once (up to limits::kMaxBodyReservation), growth is geometric,
// and big buffers ask for transparent huge pages, since touching fresh 4 KiB pages is
// slower than loopback.
class BodyBuffer {
public:
    explicit BodyBuffer(QByteArray& bytes) : m_bytes(bytes) {}

    // `length` more bytes are announced; a negative length reserves nothing.
    void expect(std::int64_t length);
    void append(std::string_view bytes);
    // Room for `size` more bytes at the end, to receive into directly; commit() then
    // keeps the `received` bytes of it that were filled.
    char* room(std::size_t size);
    void commit(std::size_t received);

private:
    void reserveTotal(std::int64_t capacity);

    QByteArray& m_bytes;
    std::size_t m_offered = 0; // bytes of room() not yet committed
};
