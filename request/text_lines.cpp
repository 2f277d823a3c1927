/*
 * Cuts text at LF, CR or CR LF and hands on each line without its end; "a\r\n\nb\n" gives "a", ""
 * and "b", and empty text gives no call.
 */
#include "text_lines.h"

#include <cstring>

void forEachLine(std::string_view text, const std::function<void(std::string_view)>& onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        onLine(text.substr(start, end - start));
        if (end == text.size()) return;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}
