#include "memory_pages.h"

#include <malloc.h>

// The C runtime has no aligned_alloc: its aligned blocks come from _aligned_malloc and go
// back through _aligned_free.
void* allocateAlignedBlock(std::size_t alignment, std::size_t bytes) {
    return ::_aligned_malloc(bytes, alignment);
}

void freeAlignedBlock(void* block) {
    ::_aligned_free(block);
}

// Large pages on Windows need a privilege ordinary users lack; the program asks for none.
void adviseHugePages(void*, std::size_t) {}
void adviseHugePagesForHeapBlock(void*) {}

// Committed pages on Windows are mapped at their first touch only; nothing maps them ahead safely.
bool populatePages(void*, std::size_t) {
    return false;
}
