/*
 * Puts a "name: value" line into the caller's list, over an earlier line of that name or at the
 * end.
 */
#include "http/request_headers.h"

#include "ascii_text.h"

void addHeaderLine(std::vector<std::string>& lines, std::string_view name, std::string_view value) {
    std::string line(name);
    line += ": ";
    line += value;
    // The colon keeps "Accept" from matching "Accept-Encoding: gzip".
    const std::string prefix = std::string(name) + ":";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (ascii::startsWithIgnoringCase(*it, prefix)) {
            *it = std::move(line);
            return;
        }
    }
    lines.push_back(std::move(line));
}
