#include "body_buffer.h"

#include "program_limits.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Only whole pages inside the buffer can be advised; a failure just leaves 4 KiB pages.
void adviseHugePages(char* data, std::int64_t capacity) {
    if (capacity < limits::kHugePageBufferSize) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(capacity)) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

void BodyBuffer::expect(std::int64_t length) {
    if (length <= 0) return;
    reserveTotal(m_bytes.size() + std::min(length, limits::kMaxBodyReservation));
}

void BodyBuffer::append(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    commit(bytes.size());
}

char* BodyBuffer::room(std::size_t size) {
    const std::int64_t needed = m_bytes.size() + std::int64_t(size);
    if (needed > m_bytes.capacity()) reserveTotal(std::max(needed, std::int64_t(m_bytes.capacity()) * 2));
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
    adviseHugePages(m_bytes.data(), m_bytes.capacity());
}
