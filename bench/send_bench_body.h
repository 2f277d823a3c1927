#pragma once

#include <cstddef>
#include <string>

// An API-like JSON answer of at least `bytes` bytes: a page object whose "data" array holds user
// records (numbers, booleans, strings, a few with escapes, a nested object and an array each),
// written compactly or pretty-printed with two-space indents and LF line ends.
std::string makeApiJsonBody(std::size_t bytes, bool pretty);
