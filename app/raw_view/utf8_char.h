#pragma once

#include <QtGlobal>

// Characters as the raw view sees them: a well-formed UTF-8 sequence is one character; any other byte
// is a character of its own, shown as U+FFFD and kept as it is in the text.

// Length (1..4) of the well-formed sequence at `p`, or 0 when the bytes there do not start one.
int wellFormedLength(const unsigned char* p, qint64 available);

// The code point of a well-formed sequence of `length` bytes.
char32_t decodeWellFormed(const unsigned char* p, int length);

inline bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
