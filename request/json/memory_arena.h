#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class PagePrefaulter;

// Memory that is handed out in pieces and given back all at once. A parsed document keeps its
// strings and member arrays here, so releasing even a deeply nested document is one loop over
// blocks, never a walk over its values.
class MemoryArena {
public:
    // `firstBlockBytes`: what the first block holds; a good guess saves growing block by block.
    // Memory that is never handed out costs address space only.
    explicit MemoryArena(std::size_t firstBlockBytes = kFirstBlockSize);
    MemoryArena(MemoryArena&& other) noexcept;
    MemoryArena& operator=(MemoryArena&& other) noexcept;
    MemoryArena(const MemoryArena&) = delete;
    MemoryArena& operator=(const MemoryArena&) = delete;
    ~MemoryArena();

    // `bytes` of fresh memory aligned for any value type the documents hold (8 bytes).
    void* allocate(std::size_t bytes) {
        bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        if (static_cast<std::size_t>(m_end - m_next) < bytes) return allocateSlow(bytes);
        void* result = m_next;
        m_next += bytes;
        return result;
    }
    std::string_view copy(std::string_view text);
    // The bytes handed out so far, alignment included: the memory the arena's holder has used,
    // whatever the blocks reserve beyond it.
    std::size_t bytesHandedOut() const {
        return m_bytesInEarlierBlocks + static_cast<std::size_t>(m_next - m_blockStart);
    }
    // Says that little or nothing more will be handed out: pages are no longer mapped ahead.
    void stopFillingAhead();
    // Takes over `block` of `bytes`, from allocateAlignedBlock, as memory handed out: it lives as long
    // as this arena.
    void adoptBlock(void* block, std::size_t bytes);

private:
    static constexpr std::size_t kAlignment = 8;
    static constexpr std::size_t kFirstBlockSize = 64 * 1024;

    void* allocateSlow(std::size_t bytes);
    void* allocateBlock(std::size_t bytes);
    void openBlock(std::size_t bytes);
    void release();

    std::vector<void*> m_blocks;
    std::size_t m_bytesInEarlierBlocks = 0; // of blocks other than the current one
    // The current block: pieces come from [m_next, m_end); in a big block, m_end moves on in
    // steps towards m_blockEnd, and each step has the pages ahead of it mapped on another thread.
    char* m_blockStart = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    char* m_blockEnd = nullptr;
    std::unique_ptr<PagePrefaulter> m_prefaulter;
    std::size_t m_nextBlockSize;
};
