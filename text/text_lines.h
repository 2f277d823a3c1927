#pragma once

#include <functional>
#include <string_view>

// Calls `onLine` for every line of `text`, cut at each CR LF, lone CR and lone LF.
// A line break at the very end adds no empty line; an empty text has no lines.
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& onLine);
