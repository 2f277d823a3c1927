#pragma once

#include <string>
#include <string_view>
#include <vector>

// Name of a response header line: the text before its first ":", as received;
// empty for a line without ":".
std::string_view headerLineName(std::string_view line);

// Value for a name: all text after the first ":" of the first line whose name
// equals `name` with letter case ignored (the blank after the colon stays);
// empty when no line matches.
std::string headerValueFor(const std::vector<std::string>& lines, std::string_view name);

// One row of the response header grid: the line's name and the value for that name.
struct HeaderRow {
    std::string_view key;
    std::string_view value;
};

// The rows for all lines, in their order, in one pass: each name's first value is found once
// and names are compared through one case-folded key each. The rows point into `lines`.
std::vector<HeaderRow> headerRows(const std::vector<std::string>& lines);
