#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name of a header line: the text before its first ":" (all of it when there is none).
std::string_view headerName(std::string_view line);

// Adds "name: value": it replaces, in its place, the last line that begins with `name`
// followed by ":" (ASCII letter case ignored); otherwise it is appended.
void addHeaderLine(std::vector<std::string>& lines, std::string_view name, std::string_view value);
