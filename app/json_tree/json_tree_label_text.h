#pragma once

#include <QString>

#include <string_view>

// How the JSON tree shows a label's bytes on screen: valid UTF-8 as its characters (an incomplete
// character at the end dropped, other invalid bytes as U+FFFD), control characters as their
// picture symbols (a line feed as U+240A), "…" after a label that goes on past `start`.
QString drawnLabelText(std::string_view start, bool cut);

// A tooltip's text for a label that starts with `start`: drawn as above, broken into lines of
// limits::kJsonLabelTipLineChars characters, with a note after a label that goes on past `start`.
QString toolTipLabelText(std::string_view start, bool cut);
