#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUOVIX_MARK_UNFILLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOVIX_MARK_UNFILLED 1
#endif
#endif
#ifdef QUOVIX_MARK_UNFILLED
#include <sanitizer/asan_interface.h>
#endif

// Under AddressSanitizer, bytes of a buffer that hold nothing yet can be marked, so that a reader
// that strays into them is caught as it would be past the end of a block of exactly the filled
// size. Elsewhere these do nothing.
namespace unfilledMemory {

inline void mark([[maybe_unused]] const char* bytes, [[maybe_unused]] std::size_t size) {
#ifdef QUOVIX_MARK_UNFILLED
    ASAN_POISON_MEMORY_REGION(bytes, size);
#endif
}

inline void markFilled([[maybe_unused]] const char* bytes, [[maybe_unused]] std::size_t size) {
#ifdef QUOVIX_MARK_UNFILLED
    ASAN_UNPOISON_MEMORY_REGION(bytes, size);
#endif
}

} // namespace unfilledMemory
