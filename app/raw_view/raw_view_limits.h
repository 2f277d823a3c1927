#pragma once

#include <QtGlobal>

// Sizes that keep the raw view's work proportional to what it shows, not to the body.
namespace rawViewLimits {

// A line longer than this wraps in independent segments of this many bytes (ending at a character
// boundary), so finding the row of any position walks at most one segment, even in a 1 GB line. The
// price is one row that ends early at each segment boundary.
inline constexpr qint64 kWrapSegmentBytes = 16384;

// Texts up to this size count their rows exactly, so the scroll bar appears exactly when needed; above
// it the scroll bar works on an estimate (a line is one row plus one row per bytes-per-row). Such a text
// is dozens of rows high even in the narrowest glyphs, so the bar is needed either way, and the count
// (about 10 us a row, redone after each keystroke) stays near 5 ms.
inline constexpr qint64 kExactRowsBytes = 8192;

// Input methods, screen readers and word selection see at most this many bytes on either side of the
// caret.
inline constexpr qint64 kContextWindowBytes = 4096;

} // namespace rawViewLimits
