#pragma once

#include <optional>
#include <string_view>

// A header line split at its first ":": the name before it, as received, and the value after it
// (the blank after the colon stays).
struct HeaderField {
    std::string_view name;
    std::string_view value;
};

// No field for a line without ":".
inline std::optional<HeaderField> splitAtFirstColon(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return HeaderField{line.substr(0, colon), line.substr(colon + 1)};
}
