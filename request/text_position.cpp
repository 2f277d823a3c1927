/*
 * Turns an offset into a line and column by walking the line ends from the start of the text, with
 * CR LF taken as one.
 */
#include "text_position.h"

namespace {

// The length of the line end starting at `i`, or 0 when none starts there.
std::size_t lineEndLength(std::string_view text, std::size_t i) {
    if (text[i] == '\n')
        return 1;
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return 0;
}

} // namespace

TextPosition textPositionAt(std::string_view text, std::size_t offset) {
    std::size_t lineEnds = 0;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = lineEndLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        const std::size_t next = i + length;
        if (offset < next)
            return {lineEnds + 1, offset - lineStart};
        ++lineEnds;
        lineStart = next;
        i = next;
    }
    return {lineEnds, offset - lineStart};
}

TextPosition textEndPosition(std::string_view text) {
    return {textPositionAt(text, text.size()).line, 0};
}
