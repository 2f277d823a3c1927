#include "memory_arena.h"

#include "platform/memory_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kLargestBlockSize = 64 * 1024 * 1024;
constexpr std::size_t kHugePageSize = 2 * 1024 * 1024;

} // namespace

MemoryArena::MemoryArena(std::size_t firstBlockBytes)
    : m_nextBlockSize(std::max(firstBlockBytes, kFirstBlockSize)) {}

MemoryArena::MemoryArena(MemoryArena&& other) noexcept
    : m_blocks(std::move(other.m_blocks)), m_next(std::exchange(other.m_next, nullptr)),
      m_end(std::exchange(other.m_end, nullptr)), m_nextBlockSize(other.m_nextBlockSize) {
    other.m_blocks.clear();
}

MemoryArena& MemoryArena::operator=(MemoryArena&& other) noexcept {
    if (this != &other) {
        release();
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
        m_nextBlockSize = other.m_nextBlockSize;
    }
    return *this;
}

MemoryArena::~MemoryArena() {
    release();
}

void MemoryArena::release() {
    for (void* block : m_blocks)
        freeAlignedBlock(block);
    m_blocks.clear();
}

std::string_view MemoryArena::copy(std::string_view text) {
    if (text.empty()) return {};
    auto* chars = static_cast<char*>(allocate(text.size()));
    std::memcpy(chars, text.data(), text.size());
    return {chars, text.size()};
}

void* MemoryArena::allocateSlow(std::size_t bytes) {
    // A piece that would leave most of a fresh block unused gets a block of its own, and the
    // current block stays open for the small pieces that follow.
    if (bytes > m_nextBlockSize / 4) return allocateBlock(bytes);
    m_next = static_cast<char*>(allocateBlock(m_nextBlockSize));
    m_end = m_next + m_nextBlockSize;
    m_nextBlockSize = std::max(m_nextBlockSize, std::min(m_nextBlockSize * 2, kLargestBlockSize));
    void* result = m_next;
    m_next += bytes;
    return result;
}

// Fresh pages are slow to touch the first time with 4 KiB pages; big blocks ask for huge pages,
// which a parse of a large body fills at several times the speed.
void* MemoryArena::allocateBlock(std::size_t bytes) {
    m_blocks.reserve(m_blocks.size() + 1);
    void* block = nullptr;
    if (bytes >= kHugePageSize) {
        const std::size_t rounded = (bytes + kHugePageSize - 1) & ~(kHugePageSize - 1);
        block = allocateAlignedBlock(kHugePageSize, rounded);
        if (block) adviseHugePages(block, rounded);
    } else {
        block = allocateAlignedBlock(alignof(std::max_align_t), bytes);
    }
    if (!block) throw std::bad_alloc();
    m_blocks.push_back(block);
    return block;
}
