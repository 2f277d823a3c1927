#include "memory_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

void* allocateAlignedBlock(std::size_t alignment, std::size_t bytes) {
    return std::aligned_alloc(alignment, (bytes + alignment - 1) & ~(alignment - 1));
}

void freeAlignedBlock(void* block) {
    std::free(block);
}

void adviseHugePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

// Such blocks are mappings of their own (glibc maps every block from 32 MiB on), and the advice
// covers the whole mapping, from the page holding the block's start to the end of its usable
// size: a mapping split by partial advice can no longer be grown in place by realloc, which
// then copies the whole block. A failure just leaves 4 KiB pages.
void adviseHugePagesForHeapBlock(void* block) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const auto begin = start & ~(page - 1);
    const auto end = (start + ::malloc_usable_size(block) + page - 1) & ~(page - 1);
    adviseHugePages(reinterpret_cast<void*>(begin), end - begin);
}

bool populatePages(void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // The range must start on a page; the page holding `begin` is the block's own.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const auto first = start & ~(page - 1);
    return ::madvise(reinterpret_cast<void*>(first), bytes + (start - first), MADV_POPULATE_WRITE) == 0;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}
