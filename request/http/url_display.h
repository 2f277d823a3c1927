#pragma once

#include <string>

// The URL text as the status line shows it: exactly as typed, except that a
// password in its user information reads "***", so it never shows in the clear.
std::string urlTextForDisplay(const std::string& urlText);
