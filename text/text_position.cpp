/*
 * Turns a byte offset into a line number and position by counting line ends from the start.
 */
#include "text_position.h"

#include "line_ends.h"

TextPosition textPositionAt(std::string_view text, std::size_t offset) {
    std::size_t lineEnds = 0;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto length = std::size_t(lineEndLengthAt(text, i));
        if (length == 0) {
            ++i;
            continue;
        }
        const std::size_t next = i + length;
        if (offset < next) return {lineEnds + 1, offset - lineStart};
        ++lineEnds;
        lineStart = next;
        i = next;
    }
    return {lineEnds, offset - lineStart};
}

TextPosition textEndPosition(std::string_view text) {
    return {textPositionAt(text, text.size()).line, 0};
}
