#pragma once

#include <cstddef>
#include <string_view>

// Lines end at CR LF, at a lone CR and at a lone LF; a CR LF is one line end of two bytes.

inline bool isLineEndByte(char byte) {
    return byte == '\r' || byte == '\n';
}

// The length of the line end that starts with `byte`, `next` being the byte after it ('\0' at the
// end of the text): 2 for CR LF, 1 for a lone CR or LF, 0 when no line end starts there.
inline int lineEndLengthFrom(char byte, char next) {
    if (byte == '\r') return next == '\n' ? 2 : 1;
    return byte == '\n' ? 1 : 0;
}

// The length of the line end that ends with `last`, `before` being the byte before it ('\0' at the
// start of the text): 2 for CR LF, 1 for a lone CR or LF, 0 when no line end ends there.
inline int lineEndLengthTo(char before, char last) {
    if (last == '\n') return before == '\r' ? 2 : 1;
    return last == '\r' ? 1 : 0;
}

// The length of the line end that starts at byte `i` of `text`, as lineEndLengthFrom.
inline int lineEndLengthAt(std::string_view text, std::size_t i) {
    return lineEndLengthFrom(text[i], i + 1 < text.size() ? text[i + 1] : '\0');
}

// The length of the line end that `text` ends with, as lineEndLengthTo.
inline int finalLineEndLength(std::string_view text) {
    if (text.empty()) return 0;
    return lineEndLengthTo(text.size() >= 2 ? text[text.size() - 2] : '\0', text.back());
}
