#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class JsonDocument;

// The tree the window shows for a JSON body, one line per node in display order: two spaces per
// level, the label, "\n". A failed parse gives "error: " and the message instead. The body is
// parsed from a heap block of exactly its size, so AddressSanitizer catches a read past its end, and
// parsed again as it would be while it arrives in pieces; if that gives another tree, the outline
// says so.
std::string jsonOutline(std::string_view body, std::size_t labelLimit = std::string::npos);
// The same for a document parsed already.
std::string documentOutline(const JsonDocument& document, std::size_t labelLimit = std::string::npos);
