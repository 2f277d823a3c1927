#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define QUOVIX_POISON_UNFILLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOVIX_POISON_UNFILLED 1
#endif
#endif
#ifdef QUOVIX_POISON_UNFILLED
#include <sanitizer/asan_interface.h>
#endif

// One buffer reused for every block read from a stream. Under AddressSanitizer the bytes past
// the last block received stay poisoned, so a parser that reads past a block is caught as it
// would be with a block of exactly its size, without allocating one per read.
class ReceivedBlock {
public:
    explicit ReceivedBlock(std::size_t capacity)
        : m_bytes(std::make_unique_for_overwrite<char[]>(capacity)), m_capacity(capacity) {
        poisonFrom(0);
    }
    ~ReceivedBlock() { unpoison(m_capacity); }
    ReceivedBlock(const ReceivedBlock&) = delete;
    ReceivedBlock& operator=(const ReceivedBlock&) = delete;

    // Room for a read of at most `size` bytes.
    char* room(std::size_t size) {
        assert(size <= m_capacity);
        unpoison(size);
        return m_bytes.get();
    }
    // The `size` bytes the read brought.
    std::string_view filled(std::size_t size) {
        poisonFrom(size);
        return {m_bytes.get(), size};
    }

private:
#ifdef QUOVIX_POISON_UNFILLED
    void poisonFrom(std::size_t size) {
        ASAN_POISON_MEMORY_REGION(m_bytes.get() + size, m_capacity - size);
    }
    void unpoison(std::size_t size) {
        ASAN_UNPOISON_MEMORY_REGION(m_bytes.get(), size);
    }
#else
    void poisonFrom(std::size_t) {}
    void unpoison(std::size_t) {}
#endif

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity;
};
