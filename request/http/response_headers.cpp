/*
 * Finds header values in received lines and lays the lines out as rows for display. headerRows()
 * remembers the first row of each name in a map, so repeated names need no new search through the
 * lines. Its rows are views into the caller's strings, which must stay alive and unchanged while
 * the rows are used.
 */
#include "http/response_headers.h"

#include "http/header_line.h"
#include "name_comparison.h"

#include <unordered_map>

std::string headerValueFor(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const auto field = splitAtFirstColon(line);
        if (field && namesEqualIgnoringCase(field->name, name)) return std::string(field->value);
    }
    return {};
}

bool announcesJson(const std::vector<std::string>& lines) {
    return headerValueFor(lines, "Content-Type").find("application/json") != std::string::npos;
}

std::vector<HeaderRow> headerRows(const std::vector<std::string>& lines) {
    std::unordered_map<std::string, std::size_t> firstLineOf; // folded name -> row of its first line
    firstLineOf.reserve(lines.size());
    std::vector<HeaderRow> rows;
    rows.reserve(lines.size());
    for (const std::string_view line : lines) {
        const auto field = splitAtFirstColon(line);
        if (!field) {
            rows.push_back({}); // its value is settled below
            continue;
        }
        // rows.size() is the index of the row pushed next. With "A: 1" then "a: 2", the second
        // insert finds row 0, so both rows show 1.
        const auto [first, isFirst] = firstLineOf.try_emplace(caseFoldedName(field->name), rows.size());
        rows.push_back({field->name, isFirst ? field->value : rows[first->second].value});
    }
    // A line without ":" has the empty name, whose value is that of the first line starting with ":".
    if (const auto emptyName = firstLineOf.find(std::string()); emptyName != firstLineOf.end()) {
        // Needs a second pass because the line starting with ":" may come after lines without one.
        const std::string_view value = rows[emptyName->second].value;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!splitAtFirstColon(lines[i])) rows[i].value = value;
    }
    return rows;
}
