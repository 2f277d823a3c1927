#pragma once

#include <array>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The byte scans of the hot loops (line ends in a body, the end of a JSON string, the bytes a JSON
// text escapes, runs of plain ASCII) are one kernel: the first byte of a set in a stretch, looked for
// 16 bytes at a time where the processor has SSE2, as every x86-64 one has. It is inline, so that a
// set whose members are known where it is called costs no more than a loop written for it.
namespace byteScan {

// The bytes a scan stops at: up to two listed bytes, every byte below `below` (0: none) and, with
// `nonAscii`, every byte from 0x80 on.
struct ByteSet {
    std::array<char, 2> listed{};
    int listedCount = 0;
    unsigned char below = 0;
    bool nonAscii = false;

    constexpr bool contains(unsigned char byte) const {
        for (int k = 0; k < listedCount; ++k)
            if (byte == static_cast<unsigned char>(listed[std::size_t(k)])) return true;
        return byte < below || (nonAscii && byte >= 0x80);
    }
};

// The first byte in [from, to) that `set` contains, or `to` when there is none.
inline const char* findFirst(const char* from, const char* to, const ByteSet& set) {
#ifdef __SSE2__
    __m128i listed[2]{};
    for (int k = 0; k < set.listedCount; ++k)
        listed[k] = _mm_set1_epi8(set.listed[std::size_t(k)]);
    // A byte is below `below` when the smaller of it and below - 1 is itself (unsigned).
    const __m128i belowLast = _mm_set1_epi8(char(set.below - 1));
    for (; to - from >= 16; from += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        __m128i hits = _mm_setzero_si128();
        for (int k = 0; k < set.listedCount; ++k)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(here, listed[k]));
        if (set.below > 0) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(_mm_min_epu8(here, belowLast), here));
        int mask = _mm_movemask_epi8(hits);
        if (set.nonAscii) mask |= _mm_movemask_epi8(here);
        if (mask != 0) return from + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; from < to; ++from)
        if (set.contains(static_cast<unsigned char>(*from))) return from;
    return to;
}

} // namespace byteScan
