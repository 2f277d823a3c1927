#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUOVIX_ASAN_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOVIX_ASAN_POISON 1
#endif
#endif
#ifdef QUOVIX_ASAN_POISON
#include <sanitizer/asan_interface.h>
#endif

// Under AddressSanitizer, bytes of a buffer that hold nothing yet can be marked, so that a reader
// that strays into them is caught as it would be past the end of a block of exactly the filled
// size. Elsewhere these do nothing.
namespace asanPoison {

inline void poison([[maybe_unused]] const char* bytes, [[maybe_unused]] std::size_t size) {
#ifdef QUOVIX_ASAN_POISON
    ASAN_POISON_MEMORY_REGION(bytes, size);
#endif
}

inline void unpoison([[maybe_unused]] const char* bytes, [[maybe_unused]] std::size_t size) {
#ifdef QUOVIX_ASAN_POISON
    ASAN_UNPOISON_MEMORY_REGION(bytes, size);
#endif
}

} // namespace asanPoison
