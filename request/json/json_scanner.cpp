/*
 * Handles what the inline scan in the header hands over: strings with escapes, waiting for text
 * that is still arriving, progress calls and failures. scanString() passes a string here at its
 * first backslash, and the decoded text collects in m_scratch, which the next escaped string
 * overwrites. Waiting moves m_end while m_begin stays, so pointers into the text remain good
 * across a wait.
 */
#include "json/json_scanner.h"

#include "ascii_text.h"
#include "base/errors.h"
#include "message_format.h"
#include "text_position.h"

namespace {

constexpr std::string_view kInvalidCharacter = "Invalid character at line %d, pos %d: '%s'";
constexpr std::string_view kStringExceedsEnd = "string exceeds end of line %d";

// The UTF-8 form of a code point. A lone surrogate gets the same three-byte form as any other
// code unit of its range, so it survives in the stored bytes.
template <class Text> void appendUtf8(Text& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // The shift binds tighter than the "|": 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
        // 0xA9.
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code unit of the four hex digits at `digits`, or -1 when they are not four hex digits.
long hexUnit(const char* digits) {
    // Four digits reach at most 0xFFFF, so -1 cannot be mistaken for a unit.
    long unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int value = ascii::hexDigitValue(digits[i]);
        if (value < 0) return -1;
        unit = unit << 4 | value;
    }
    return unit;
}

} // namespace

// Each round decodes one escape and then copies the plain run up to the next stop. For a\nb the
// scratch text grows from "a" by a line end and then by "b".
JsonToken JsonScanner::scanEscapedString(char quote, const char* start, const char* backslash) {
    m_scratch.assign(start, backslash);
    const char* p = backslash;
    for (;;) {
        // next() checks the watch point only between tokens, so a long string has to check it here
        // as well.
        if (p > m_watchPoint) [[unlikely]]
            passWatchPoint(p);
        p = decodeEscape(p);
        const char* stop = findStringStop(p, quote);
        m_scratch.append(p, stop);
        if (*stop == quote) {
            m_tokenText = m_scratch;
            m_tokenTextIsScratch = true;
            m_pos = stop + 1;
            return JsonToken::String;
        }
        p = stop;
    }
}

// Appends the character of the escape at `backslash` to the scratch text and returns the byte
// after the escape.
const char* JsonScanner::decodeEscape(const char* backslash) {
    const char* p = backslash + 1;
    if (ended(p)) failStringEnd();
    switch (*p) {
    case '"':
    case '\'':
    case '/':
    case '\\': m_scratch += *p; return p + 1;
    case 'b': m_scratch += '\b'; return p + 1;
    case 'f': m_scratch += '\f'; return p + 1;
    case 'n': m_scratch += '\n'; return p + 1;
    case 'r': m_scratch += '\r'; return p + 1;
    case 't': m_scratch += '\t'; return p + 1;
    case 'u': break;
    default: failInvalidCharacter(p);
    }
    const char* digits = p + 1;
    // Checking digit by digit puts the failure at the first bad one and lets an arriving text be
    // waited for.
    for (int i = 0; i < 4; ++i) {
        if (ended(digits + i)) failStringEnd();
        if (ascii::hexDigitValue(digits[i]) < 0) failInvalidCharacter(digits + i);
    }
    const auto unit = static_cast<std::uint32_t>(hexUnit(digits));
    p = digits + 4;
    // A high surrogate directly followed by a low-surrogate escape names one character.
    if (isHighSurrogate(unit) && reaches(p, 6) && p[0] == '\\' && p[1] == 'u') {
        // If no low surrogate follows, only the first escape is consumed; the second is decoded,
        // or refused, in the next round.
        const long low = hexUnit(p + 2);
        if (low >= 0 && isLowSurrogate(static_cast<std::uint32_t>(low))) {
            // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(m_scratch,
                       0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00));
            return p + 6;
        }
    }
    appendUtf8(m_scratch, unit);
    return p;
}

void JsonScanner::watch(std::size_t step, std::function<void(std::size_t offset)> passed) {
    m_watchStep = step;
    m_passed = std::move(passed);
    m_watchPoint = m_pos;
}

bool JsonScanner::waitForMore() {
    if (!m_more) return false;
    const auto have = static_cast<std::size_t>(m_end - m_begin);
    const std::size_t now = m_more(have);
    if (now == have) {
        // Dropping the callback makes the end final: later calls return false without asking
        // again.
        m_more = nullptr;
        return false;
    }
    m_end = m_begin + now;
    // Left at the old end, it would fall behind the scan, and an m_passed that was not set would
    // be called.
    if (m_watchStep == 0) m_watchPoint = m_end; // unwatched, the watch point stays at the end
    return true;
}

void JsonScanner::passWatchPoint(const char* at) {
    // Comparing the distance first avoids forming a pointer beyond the end of the bytes.
    m_watchPoint = m_end - at > std::ptrdiff_t(m_watchStep) ? at + m_watchStep : m_end;
    m_passed(static_cast<std::size_t>(at - m_begin));
}

void JsonScanner::failInvalidCharacter(const char* at) {
    const TextPosition where = textPositionAt(wholeText(), static_cast<std::size_t>(at - m_begin));
    throw QuovixError(
        ErrorKind::EScannerError,
        formatMessage(kInvalidCharacter,
                      {std::to_string(where.line), std::to_string(where.position), std::string_view(at, 1)}));
}

// The line reported is that of the end of the text, not the one where the string opened.
void JsonScanner::failStringEnd() {
    throw QuovixError(ErrorKind::EScannerError,
                      formatMessage(kStringExceedsEnd, {std::to_string(textEndPosition(wholeText()).line)}));
}
