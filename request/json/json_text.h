#pragma once

#include "json/json_value.h"

#include <cstddef>
#include <string>

// The two text forms of JSON values that the tree shows.
//
// Plain text, for numbers, strings and booleans: a string's stored text as it is; an integer in
// decimal; a double in scientific notation with 17 significant digits and a three-digit exponent
// ("1.5000000000000000E+000"); "True" or "False". Null has none (empty).
void appendPlainText(const JsonValue& value, std::string& out);
std::size_t plainTextLength(const JsonValue& value);

// JSON text, compact and on one line, built from the values: "[1, 2]", "{ "a" : 1 }", "[]", "{}",
// literals in small letters, numbers in their plain text, strings and keys in double quotes with
// control bytes, '"' and '\' escaped and every other byte as it is.
// Stops once `out` holds `limit` bytes and cuts it there, so a bounded prefix of a huge text costs
// only its own length. Iterative: any nesting depth.
void appendJsonText(const JsonValue& value, std::string& out, std::size_t limit = std::string::npos);
// The length appendJsonText would add, at most `limit`, found without making the text.
std::size_t jsonTextLength(const JsonValue& value, std::size_t limit = std::string::npos);
// Writes the first `length` bytes of that text (at most jsonTextLength) to `out`.
void writeJsonText(const JsonValue& value, char* out, std::size_t length);
