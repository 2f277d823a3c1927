/*
 * Walks the text once and hands each line, without its line end, to the callback as a view into
 * the text.
 */
#include "text_lines.h"

#include "line_ends.h"

void forEachLine(std::string_view text, const std::function<void(std::string_view)>& onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isLineEndByte(text[end]))
            ++end;
        onLine(text.substr(start, end - start));
        // Without a line end here, this was the last line.
        if (end == text.size()) return;
        start = end + std::size_t(lineEndLengthAt(text, end));
    }
}
