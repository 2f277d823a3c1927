#pragma once

#include <cstddef>
#include <string_view>

// Where a point of a JSON text lies, as failure messages report it. Lines end at CR LF, LF or CR.
struct TextPosition {
    // The number of line ends from the start of the text up to and including the one that ends
    // the line holding the point: a line with a line end reports its own 1-based number, a last
    // line without one reports the number of the line before it.
    std::size_t line = 0;
    // Bytes from the start of that line to the point; the first byte of a line is position 0.
    std::size_t position = 0;
};

// The position of the byte at `offset` (or of the end of the text when `offset` is its size).
// Only computed when a failure is reported, so it walks the text from the start.
TextPosition textPositionAt(std::string_view text, std::size_t offset);

// The point reached once the end of the text has been read: every line end counted, position 0.
TextPosition textEndPosition(std::string_view text);
