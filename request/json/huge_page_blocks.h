#pragma once

#include "platform/memory_pages.h"

#include <cstddef>
#include <memory>
#include <new>

// Blocks of a huge page or more, in whole huge pages that ask for huge pages: the first touch of
// fresh memory costs a fault a page, and a 2 MiB page takes the place of 512 small ones.
namespace huge_page_blocks {

inline constexpr std::size_t kHugePageSize = 2 * 1024 * 1024;

// A block of at least `bytes` (a huge page or more); nullptr when there is no memory. Release it
// with freeAlignedBlock.
inline void* allocate(std::size_t bytes) {
    const std::size_t rounded = (bytes + kHugePageSize - 1) & ~(kHugePageSize - 1);
    void* block = allocateAlignedBlock(kHugePageSize, rounded);
    if (block) adviseHugePages(block, rounded);
    return block;
}

} // namespace huge_page_blocks

// For lists that may grow through gigabytes: from a huge page on they take such blocks, so each
// doubling touches fresh memory at a small part of the usual cost.
template <class T> class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <class U> HugePageAllocator(const HugePageAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (!isBig(count)) return std::allocator<T>().allocate(count);
        void* block = huge_page_blocks::allocate(count * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* items, std::size_t count) {
        if (!isBig(count)) return std::allocator<T>().deallocate(items, count);
        freeAlignedBlock(items);
    }

    template <class U> bool operator==(const HugePageAllocator<U>&) const { return true; }

    // Whether `count` items take a huge-page block, which freeAlignedBlock releases too. A list never
    // asks for more than fits in memory, so the product cannot overflow.
    static bool isBig(std::size_t count) { return count * sizeof(T) >= huge_page_blocks::kHugePageSize; }
};
