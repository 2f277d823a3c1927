#pragma once

#include <string>
#include <string_view>
#include <vector>

// Value for a name: the value (splitAtFirstColon) of the first line whose name equals `name`
// as namesEqualIgnoringCase compares names; empty when no line matches.
std::string headerValueFor(const std::vector<std::string>& lines, std::string_view name);

// True when the Content-Type value names JSON.
bool announcesJson(const std::vector<std::string>& lines);

// One row of the response header grid: the line's name and the value for that name.
struct HeaderRow {
    std::string_view key;
    std::string_view value;
};

// The rows for all lines, in their order, in one pass: each name's first value is found once
// and names are compared through one case-folded key each. The rows point into `lines`.
std::vector<HeaderRow> headerRows(const std::vector<std::string>& lines);
