/*
 * Turns the text of a JSON number into a signed integer, an unsigned one or a double. A text
 * without a tail is tried as a 64-bit integer first; whatever convertInteger refuses goes on to
 * convertDouble, so an empty result from the first is not yet a failure.
 */
#include "json/json_number.h"

#include "platform/c_locale_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Integers of this many digits or fewer always fit in 64 bits unsigned.
constexpr std::size_t kAlwaysFittingDigits = 19;

std::optional<JsonNumber> convertInteger(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) return std::nullopt;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    // All zeros leave no digits, and the loop below then gives 0.
    digits =
        firstSignificant == std::string_view::npos ? std::string_view() : digits.substr(firstSignificant);
    // The unsigned maximum has 20 digits, so only longer texts are refused by length; 20-digit
    // ones are left to the overflow checks.
    if (digits.size() > kAlwaysFittingDigits + 1) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<unsigned>(c - '0'), &magnitude))
            return std::nullopt;
    }
    constexpr auto kSignedMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > kSignedMax + 1) return std::nullopt;
        // Negated while unsigned, because 9223372036854775808 has no positive signed counterpart:
        // it wraps to the bit pattern of the smallest signed value.
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > kSignedMax) return magnitude;
    return static_cast<std::int64_t>(magnitude);
}

// from_chars reports both overflow and underflow as out of range; the C library tells them
// apart (and gives the rounded tiny value), read in the C locale whatever the user's locale is.
std::optional<double> convertOutOfRange(const std::string& text) {
    const double value = strtodInCLocale(text.c_str());
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::optional<JsonNumber> convertDouble(std::string_view text) {
    // Lives to the end of the function because text may point into it.
    std::string padded;
    if (!text.empty() && text.front() == '.') {
        padded = "0";
        padded += text;
        text = padded;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses leftovers: in "1.5e+-2" the conversion stops after "1.5".
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        const std::optional<double> rounded = convertOutOfRange(std::string(text));
        if (!rounded) return std::nullopt;
        value = *rounded;
    } else if (error != std::errc()) {
        // Reached for an empty text, which has no leftovers to refuse above.
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<JsonNumber> convertJsonNumber(std::string_view text, bool hasTail) {
    if (!hasTail) {
        if (std::optional<JsonNumber> integer = convertInteger(text)) return integer;
    }
    return convertDouble(text);
}
