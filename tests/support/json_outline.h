#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tree the window shows for a JSON body, one line per node in display order: two spaces per
// level, the label, "\n". A failed parse gives "error: " and the message instead. The body is
// parsed from a heap block of exactly its size, so AddressSanitizer catches a read past its end.
std::string jsonOutline(std::string_view body, std::size_t labelLimit = std::string::npos);
