#include "response_headers.h"

#include "entry_list.h"

std::string_view headerLineName(std::string_view line) {
    const auto colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
}

std::string headerValueFor(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (namesEqualIgnoringCase(std::string_view(line).substr(0, colon), name)) return line.substr(colon + 1);
    }
    return {};
}
