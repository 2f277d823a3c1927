#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Protocol words (scheme, header names, "chunked") compare with ASCII letter case
// ignored only; other bytes, UTF-8 included, must match exactly.
namespace ascii {

inline char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
inline char toUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The value of a hexadecimal digit of either case, or -1 for any other character.
inline int hexDigitValue(char c) {
    if (isDigit(c)) return c - '0';
    const char l = toLower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// The upper-case hexadecimal digit of the low four bits of `value`.
inline char upperHexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 0x0F];
}

inline std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), toLower);
    return result;
}

inline std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), toUpper);
    return result;
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return toLower(x) == toLower(y); });
}

inline bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Blanks and control characters at both ends go, as header values are trimmed.
inline std::string_view trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

inline bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// A whole number: decimal digits with an optional sign, within 64 bits; nothing else.
inline std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !allDigits(text)) return std::nullopt;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    for (char c : text) {
        const unsigned digit = unsigned(c - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

} // namespace ascii
