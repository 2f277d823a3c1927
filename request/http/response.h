#pragma once

#include <string>
#include <vector>

// What one exchange yields besides the body, which goes to the caller's buffer.
// Status 0 means the connection ended before a complete status line (no failure).
struct Response {
    int statusCode = 0;
    std::string reasonPhrase;             // rest of the status line, untrimmed
    std::vector<std::string> headerLines; // as received, without CR LF, in order
};
