/*
 * Builds the message in one pass over the pattern, so a "%s" inside an inserted value is not
 * expanded.
 */
#include "message_format.h"

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // With no value left, "%d" is copied as it stands; surplus values are ignored.
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 'd' || pattern[i + 1] == 's') && value != values.end();
        if (placeholder) {
            out += *value++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
