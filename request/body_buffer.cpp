#include "body_buffer.h"

#include "program_limits.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Blocks this large are mappings of their own (glibc maps every block from 32 MiB on), and the
// advice covers the whole mapping, from the page holding the block's start to the end of its
// usable size: a mapping split by partial advice can no longer be grown in place by realloc,
// which then copies the whole block. A failure just leaves 4 KiB pages.
void adviseHugePages(QByteArray& bytes) {
    if (bytes.capacity() < limits::kHugePageBufferSize) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void* block = bytes.data_ptr().d_ptr();
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const auto begin = start & ~(page - 1);
    const auto end = (start + ::malloc_usable_size(block) + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

void BodyBuffer::expect(std::int64_t length) {
    if (length <= 0) return;
    reserveTotal(std::min<std::int64_t>(m_bytes.size() + std::min(length, limits::kMaxBodyReservation),
                                        m_capacityLimit));
}

void BodyBuffer::append(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    commit(bytes.size());
}

char* BodyBuffer::room(std::size_t size) {
    const std::int64_t needed = m_bytes.size() + std::int64_t(size);
    if (needed > m_bytes.capacity())
        reserveTotal(std::max(needed, std::min(std::int64_t(m_bytes.capacity()) * 2, m_capacityLimit)));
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

void BodyBuffer::reserveTotal(std::int64_t capacity) {
    m_bytes.reserve(capacity);
    adviseHugePages(m_bytes);
}
