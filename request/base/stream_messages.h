#pragma once

#include <string_view>

// The failures of connecting, reading and writing a stream, in the words the user sees; the TCP
// and TLS streams raise them, and saving the raw response reports a failed write the same way.
inline constexpr std::string_view kConnectFailed = "Connect to %s failed."; // %s: "host:port"
inline constexpr std::string_view kStreamReadFailed = "Error reading data from socket";
inline constexpr std::string_view kStreamWriteFailed = "Stream write error";
