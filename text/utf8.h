#pragma once

#include <cstddef>

// UTF-8 as the program judges it: the well-formed sequences of Unicode's table 3-7, so no overlong
// forms, no surrogates and nothing past U+10FFFF.
namespace utf8 {

inline bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length (1..4) of the well-formed sequence at `p`, of which `available` bytes may be read, or 0
// when the bytes there do not start one.
inline int wellFormedLength(const unsigned char* p, std::ptrdiff_t available) {
    if (available <= 0) return 0;
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char secondLow = 0x80; // the allowed range of the second byte
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (available < length || p[1] < secondLow || p[1] > secondHigh) return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuationByte(p[i])) return 0;
    return length;
}

// The code point of a well-formed sequence of `length` bytes.
inline char32_t decodeWellFormed(const unsigned char* p, int length) {
    switch (length) {
    case 1: return p[0];
    case 2: return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3: return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
               (p[3] & 0x3F);
    }
}

} // namespace utf8
