/*
 * Escapes a field byte by byte in one pass, so that a tab or line feed inside it cannot be
 * mistaken for a separator of the output.
 */
#include "probe_escape.h"

#include "ascii_text.h"

std::string escapeProbeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        // Where char is signed, a UTF-8 byte such as 0xE6 would be negative and pass the test for
        // control bytes below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += ascii::upperHexDigit(byte >> 4u);
            out += ascii::upperHexDigit(byte);
        } else {
            out += c;
        }
    }
    return out;
}
