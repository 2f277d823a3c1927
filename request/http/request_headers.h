#pragma once

#include <string>
#include <string_view>
#include <vector>

// Adds "name: value": it replaces, in its place, the last line that begins with `name`
// followed by ":" (ASCII letter case ignored); otherwise it is appended.
void addHeaderLine(std::vector<std::string>& lines, std::string_view name, std::string_view value);
