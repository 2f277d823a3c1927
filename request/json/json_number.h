#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

// A number's value: a signed integer, an integer above the signed range, or a double.
using JsonNumber = std::variant<std::int64_t, std::uint64_t, double>;

// The value of a number token as written. A text without a tail that is an integer from
// -9223372036854775808 to 18446744073709551615 is that exact integer (leading zeros allowed,
// "-0" is 0); any other text is the nearest double, a leading "." read as "0.". Nothing for a
// text that is neither (a lone "-", "1.5e+-2") or whose value lies beyond the range of a double.
std::optional<JsonNumber> convertJsonNumber(std::string_view text, bool hasTail);
