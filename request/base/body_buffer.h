#pragma once

#include "base/program_limits.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// Appends body bytes to the caller's buffer so that big downloads stay fast: room for a
// known length is reserved once (up to `firstReservation`), growth is geometric,
// and big buffers ask for transparent huge pages, since touching fresh 4 KiB pages is
// slower than loopback. A body longer than its first reservation grows eightfold up to its
// announced length, so that it settles where it is early, having shown that it is as long as
// announced; without a length it doubles, except that past 1 MiB it goes straight to the size
// that has huge pages.
class BodyBuffer {
public:
    // Growth never reserves past `capacityLimit` bytes unless a single request needs more.
    explicit BodyBuffer(QByteArray& bytes,
                        std::int64_t capacityLimit = std::numeric_limits<std::int64_t>::max(),
                        std::int64_t firstReservation = limits::kMaxBodyReservation)
        : m_bytes(bytes), m_capacityLimit(capacityLimit), m_firstReservation(firstReservation) {}

    // `length` more bytes are announced; a negative length reserves nothing.
    void expect(std::int64_t length);
    void append(std::string_view bytes);
    // Room for `size` more bytes at the end, to receive into directly; commit() then
    // keeps the `received` bytes of it that were filled.
    char* room(std::size_t size);
    void commit(std::size_t received);
    // The room offered and not committed is not part of the bytes (a read that failed filled none of it).
    void withdrawRoom() { commit(0); }
    // True once the buffer holds room for the whole announced length: its bytes no longer move.
    bool settled() const { return m_announcedTotal > 0 && m_bytes.capacity() >= m_announcedTotal; }
    const char* bytes() const { return m_bytes.constData(); }

private:
    void reserveTotal(std::int64_t capacity);
    std::int64_t grownCapacity() const;

    QByteArray& m_bytes;
    std::int64_t m_capacityLimit;
    std::int64_t m_firstReservation;
    std::size_t m_offered = 0; // bytes of room() not yet committed
    std::int64_t m_announcedTotal = 0;
};
