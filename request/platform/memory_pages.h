#pragma once

#include <cstddef>

// Big blocks of memory and the huge-page hint, where the system has one (Linux's transparent
// huge pages); elsewhere the hint does nothing.

// A block aligned to `alignment` (a power of two); nullptr when there is no memory.
// Release it with freeAlignedBlock only.
void* allocateAlignedBlock(std::size_t alignment, std::size_t bytes);
void freeAlignedBlock(void* block);

// Asks for huge pages over [block, block + bytes), which must start on a huge page.
void adviseHugePages(void* block, std::size_t bytes);
// The same for a block from malloc or realloc, over the whole mapping that holds it.
void adviseHugePagesForHeapBlock(void* block);

// Maps fresh pages of [begin, begin + bytes) for writing without changing their contents, so
// another thread may be writing to them meanwhile. False where the system cannot.
bool populatePages(void* begin, std::size_t bytes);
