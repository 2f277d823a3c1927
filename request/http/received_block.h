#pragma once

#include "http/asan_poison.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <string_view>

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
    void poisonFrom(std::size_t size) { asanPoison::poison(m_bytes.get() + size, m_capacity - size); }
    void unpoison(std::size_t size) { asanPoison::unpoison(m_bytes.get(), size); }

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity;
};
