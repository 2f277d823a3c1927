#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Memory that is handed out in pieces and given back all at once. A parsed document keeps its
// strings and member arrays here, so releasing even a deeply nested document is one loop over
// blocks, never a walk over its values.
class MemoryArena {
public:
    MemoryArena() = default;
    MemoryArena(MemoryArena&& other) noexcept;
    MemoryArena& operator=(MemoryArena&& other) noexcept;
    MemoryArena(const MemoryArena&) = delete;
    MemoryArena& operator=(const MemoryArena&) = delete;
    ~MemoryArena();

    // `bytes` of fresh memory aligned for any value type the documents hold (8 bytes).
    void* allocate(std::size_t bytes) {
        bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        if (static_cast<std::size_t>(m_end - m_next) < bytes)
            return allocateSlow(bytes);
        void* result = m_next;
        m_next += bytes;
        return result;
    }
    std::string_view copy(std::string_view text);

private:
    static constexpr std::size_t kAlignment = 8;

    void* allocateSlow(std::size_t bytes);
    void* allocateBlock(std::size_t bytes);
    void release();

    std::vector<void*> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextBlockSize = 0;
};
