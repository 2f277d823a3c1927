#pragma once

// The visible signs shown in place of characters that would otherwise be invisible; the text
// itself is never changed.

inline constexpr char32_t kReplacementCharacter = 0xFFFD; // shown for bytes that are not UTF-8

// C0 controls and DEL as their Unicode control pictures (a line feed as U+240A); any other
// character as it is.
inline char32_t controlPicture(char32_t codePoint) {
    if (codePoint < 0x20) return 0x2400 + codePoint;
    return codePoint == 0x7F ? 0x2421 : codePoint;
}

// What the raw view draws for a character: tabs are kept, as they advance to the next tab stop;
// the line and paragraph separators, which Qt's layout would break the row at, are characters
// of the line there and show as the newline sign and the pilcrow.
inline char32_t shownCodePoint(char32_t codePoint) {
    if (codePoint == '\t') return codePoint;
    if (codePoint == 0x2028) return 0x2424;
    if (codePoint == 0x2029) return 0x00B6;
    return controlPicture(codePoint);
}
