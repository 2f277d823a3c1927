#include "json/memory_arena.h"

#include "platform/memory_pages.h"
#include "json/huge_page_blocks.h"
#include "json/json_value.h"
#include "json/page_prefaulter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

namespace {

constexpr std::size_t kLargestBlockSize = 64 * 1024 * 1024;

// Blocks from this size on have their pages mapped ahead by a PagePrefaulter: a step of the block at
// a time, with the pages of the next steps asked for. Ahead of the pieces by a sixteenth of what was
// handed out, at most kMostFillAhead, so pages mapped and never used add little to a document.
constexpr std::size_t kFilledBlockSize = 64 * 1024 * 1024;
constexpr std::size_t kFillStep = 4 * 1024 * 1024;
constexpr std::size_t kMostFillAhead = 48 * 1024 * 1024;

} // namespace

MemoryArena::MemoryArena(std::size_t firstBlockBytes)
    : m_nextBlockSize(std::max(firstBlockBytes, kFirstBlockSize)) {}

MemoryArena::MemoryArena(MemoryArena&& other) noexcept : m_nextBlockSize(other.m_nextBlockSize) {
    *this = std::move(other);
}

MemoryArena& MemoryArena::operator=(MemoryArena&& other) noexcept {
    if (this != &other) {
        release();
        m_blocks = std::exchange(other.m_blocks, {});
        m_bytesInEarlierBlocks = std::exchange(other.m_bytesInEarlierBlocks, 0);
        m_blockStart = std::exchange(other.m_blockStart, nullptr);
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
        m_blockEnd = std::exchange(other.m_blockEnd, nullptr);
        m_prefaulter = std::move(other.m_prefaulter);
        m_nextBlockSize = other.m_nextBlockSize;
    }
    return *this;
}

MemoryArena::~MemoryArena() {
    release();
}

void MemoryArena::release() {
    m_prefaulter.reset(); // before the pages it maps go
    for (void* block : m_blocks)
        freeAlignedBlock(block);
    m_blocks.clear();
}

void MemoryArena::stopFillingAhead() {
    m_prefaulter.reset();
}

void MemoryArena::adoptBlock(void* block, std::size_t bytes) {
    try {
        m_blocks.push_back(block);
    } catch (...) {
        freeAlignedBlock(block);
        throw;
    }
    m_bytesInEarlierBlocks += bytes;
}

std::string_view MemoryArena::copy(std::string_view text) {
    if (text.empty()) return {};
    auto* chars = static_cast<char*>(allocate(text.size()));
    std::memcpy(chars, text.data(), text.size());
    return {chars, text.size()};
}

void* MemoryArena::allocateSlow(std::size_t bytes) {
    const auto left = [this](const char* from) { return static_cast<std::size_t>(m_blockEnd - from); };
    if (left(m_next) >= bytes) {
        // The next step of a big block.
        m_end = std::max(m_end + std::min(kFillStep, left(m_end)), m_next + bytes);
        if (m_prefaulter) {
            const std::size_t ahead = std::clamp(bytesHandedOut() / 16, kFillStep, kMostFillAhead);
            m_prefaulter->prefaultUpTo(m_end + std::min(ahead, left(m_end)));
        }
        return allocate(bytes);
    }
    // A piece that would leave most of a fresh block unused gets a block of its own, and the
    // current block stays open for the small pieces that follow.
    if (bytes > m_nextBlockSize / 4) {
        void* block = allocateBlock(bytes);
        m_bytesInEarlierBlocks += bytes;
        return block;
    }
    openBlock(m_nextBlockSize);
    m_nextBlockSize = std::max(m_nextBlockSize, std::min(m_nextBlockSize * 2, kLargestBlockSize));
    return allocate(bytes);
}

void MemoryArena::openBlock(std::size_t bytes) {
    m_prefaulter.reset();
    m_bytesInEarlierBlocks += static_cast<std::size_t>(m_next - m_blockStart);
    m_blockStart = m_next = static_cast<char*>(allocateBlock(bytes));
    m_blockEnd = m_blockStart + bytes;
    m_end = m_blockEnd;
    if (bytes < kFilledBlockSize) return;
    m_end = m_blockStart + kFillStep;
    try {
        m_prefaulter = std::make_unique<PagePrefaulter>(m_blockStart, m_blockEnd);
        m_prefaulter->prefaultUpTo(m_end + kFillStep);
    } catch (const std::system_error&) { // no thread to be had: first touches map the pages
    }
}

// Fresh pages are slow to touch the first time with 4 KiB pages; big blocks ask for huge pages,
// which a parse of a large body fills at several times the speed.
void* MemoryArena::allocateBlock(std::size_t bytes) {
    m_blocks.reserve(m_blocks.size() + 1);
    void* block = nullptr;
    if (bytes >= huge_page_blocks::kHugePageSize) {
        block = huge_page_blocks::allocate(bytes);
    } else {
        block = allocateAlignedBlock(alignof(std::max_align_t), bytes);
    }
    if (!block) throw std::bad_alloc();
    // Documents keep pointers in 48 bits (json_value.h): a block above them is no use.
    if (!JsonValue::fitsInPointerBits(static_cast<char*>(block) + bytes)) {
        freeAlignedBlock(block);
        throw std::bad_alloc();
    }
    m_blocks.push_back(block);
    return block;
}
