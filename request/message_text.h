#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills each "%s" or "%d" of a message pattern, in order, with the next argument.
inline std::string fillMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string text;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 's' || pattern[i + 1] == 'd') && arg != args.end();
        if (placeholder) {
            text += *arg++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
