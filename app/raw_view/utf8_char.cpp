/*
 * Handles one UTF-8 sequence in two steps: wellFormedLength checks the bytes, and decodeWellFormed
 * relies on the length it returned without checking anything again.
 */
#include "utf8_char.h"

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

} // namespace

int wellFormedLength(const unsigned char* p, qint64 available) {
    if (available <= 0) return 0;
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    // The well-formed sequences of Unicode's table 3-7: no overlong forms, no surrogates, nothing past
    // U+10FFFF.
    int length = 0;
    // Only the second byte's range depends on the lead. ED A0 80, a surrogate, fails because A0 is
    // above 9F.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so p[1] is never read past `available`; a sequence cut off by
    // the end gives 0.
    if (available < length || !inRange(p[1], secondLow, secondHigh)) return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuationByte(p[i])) return 0;
    return length;
}

// E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. A length outside 1 to 3 reads four bytes, so 0
// must not be passed.
char32_t decodeWellFormed(const unsigned char* p, int length) {
    switch (length) {
    case 1: return p[0];
    case 2: return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3: return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
               (p[3] & 0x3F);
    }
}
