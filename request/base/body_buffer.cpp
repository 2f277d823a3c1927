#include "base/body_buffer.h"

#include "base/program_limits.h"
#include "platform/memory_pages.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// A body of unknown length that outgrows this grows straight to limits::kHugePageBufferSize: it is
// likely a big one, and below that size its memory comes in 4 KiB pages, each faulted in on its own
// (8,192 of them for 32 MiB).
constexpr std::int64_t kSmallBodySize = std::int64_t{1} << 20;

// Big buffers fill several times faster on huge pages.
void adviseHugePagesIfBig(QByteArray& bytes) {
    if (bytes.capacity() >= limits::kHugePageBufferSize)
        adviseHugePagesForHeapBlock(bytes.data_ptr().d_ptr());
}

} // namespace

void BodyBuffer::expect(std::int64_t length) {
    if (length <= 0) return;
    m_announcedTotal = m_bytes.size() + length;
    reserveTotal(
        std::min<std::int64_t>(m_bytes.size() + std::min(length, m_firstReservation), m_capacityLimit));
}

void BodyBuffer::append(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    commit(bytes.size());
}

char* BodyBuffer::room(std::size_t size) {
    const std::int64_t needed = m_bytes.size() + std::int64_t(size);
    if (needed > m_bytes.capacity()) reserveTotal(std::max(needed, grownCapacity()));
    const auto used = m_bytes.size();
    m_bytes.resize(needed); // within capacity: no copy, new bytes left uninitialised
    m_offered = size;
    return m_bytes.data() + used;
}

void BodyBuffer::commit(std::size_t received) {
    // room() grew the size by what it offered; keep only what was filled.
    m_bytes.resize(m_bytes.size() - std::int64_t(m_offered) + std::int64_t(received));
    m_offered = 0;
}

std::int64_t BodyBuffer::grownCapacity() const {
    const std::int64_t capacity = m_bytes.capacity();
    std::int64_t grown = capacity * 2;
    if (m_announcedTotal > capacity)
        grown = std::min(m_announcedTotal, capacity * 8);
    else if (capacity >= kSmallBodySize)
        grown = std::max(grown, limits::kHugePageBufferSize);
    return std::min(grown, m_capacityLimit);
}

void BodyBuffer::reserveTotal(std::int64_t capacity) {
    // Readers on other threads hold pointers into a settled buffer: moving its bytes would pull them from
    // under those readers.
    assert(!settled() || capacity <= m_bytes.capacity());
    m_bytes.reserve(capacity);
    adviseHugePagesIfBig(m_bytes);
}
