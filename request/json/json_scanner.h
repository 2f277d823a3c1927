#pragma once

#include "byte_scan.h"
#include "json/huge_page_blocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

enum class JsonToken : std::uint8_t {
    EndOfText,
    String,
    Number,
    Word, // a word other than the three literals: an unquoted key
    True,
    False,
    Null,
    BeginObject,
    EndObject,
    BeginArray,
    EndArray,
    Comma,
    Colon,
};

// Cuts a JSON text into tokens. This is the lenient dialect the tree accepts:
// - strings in double or single quotes, every byte between stored as it is except the escapes;
// - numbers that begin with "-", "." or a digit, with a fraction or exponent tail; a number
//   without a tail must be followed by a blank, a line end, ",", "]", "}" or the end of the text;
// - words: the literals true, false and null in any letter case, and any other word (an
//   unquoted key).
// A byte that cannot begin a token, a bad escape, or a text ending inside a string fails with
// QuovixError (EScannerError) and the message the user reads.
class JsonScanner {
public:
    // `text` ends where the JSON text ends (the caller cuts it at its first NUL), or where the bytes
    // that have arrived end, for a scanner that follows the rest.
    explicit JsonScanner(std::string_view text)
        : m_begin(text.data()), m_pos(text.data()), m_end(text.data() + text.size()) {}

    JsonToken next();

    // The whole text. One still arriving is waited for to its end: a failure's line and position are
    // counted on the whole text.
    std::string_view wholeText() {
        while (waitForMore()) {
        }
        return {m_begin, static_cast<std::size_t>(m_end - m_begin)};
    }
    // String: the decoded text; number or word: the text as written.
    std::string_view tokenText() const { return m_tokenText; }
    // True when a string's text was decoded into scratch memory that the next token reuses.
    bool tokenTextIsScratch() const { return m_tokenTextIsScratch; }
    bool numberHasTail() const { return m_numberHasTail; }
    // The offset just after the last token read.
    std::size_t tokenEnd() const { return static_cast<std::size_t>(m_pos - m_begin); }
    // From now on `passed` is called with the offset reached each time the scan has gone about `step`
    // bytes further, inside long strings too; whatever it throws leaves next().
    void watch(std::size_t step, std::function<void(std::size_t offset)> passed);
    // For a text read while it still arrives: each time the scan reaches the end of the bytes it has,
    // `more(have)` waits for more and returns how many there are now; returning `have` ends the text.
    // The bytes already there must stay where they are.
    void follow(std::function<std::size_t(std::size_t have)> more) { m_more = std::move(more); }

private:
    enum CharClass : std::uint8_t { Invalid, Blank, Punctuation, Quote, NumberStart, WordStart };
    static constexpr std::array<std::uint8_t, 256> kClasses = [] {
        std::array<std::uint8_t, 256> classes{};
        for (const char c : std::string_view(" \t\r\n"))
            classes[static_cast<unsigned char>(c)] = Blank;
        for (const char c : std::string_view("{}[],:"))
            classes[static_cast<unsigned char>(c)] = Punctuation;
        classes['"'] = classes['\''] = Quote;
        classes['-'] = classes['.'] = NumberStart;
        for (int c = '0'; c <= '9'; ++c)
            classes[c] = NumberStart;
        for (int c = 'a'; c <= 'z'; ++c)
            classes[c] = classes[c - 'a' + 'A'] = WordStart;
        classes['_'] = WordStart;
        return classes;
    }();

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isWordByte(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return kClasses[byte] == WordStart || isDigit(c);
    }

    JsonToken scanString(char quote);
    JsonToken scanEscapedString(char quote, const char* start, const char* backslash);
    const char* decodeEscape(const char* backslash);
    JsonToken scanNumber();
    JsonToken scanWord();
    static JsonToken punctuationToken(char c);

    // True when `p` is at the end of the text: the end of the bytes there, and no more will come.
    bool ended(const char* p) { return p == m_end && !waitForMore(); }
    // True when the text holds `count` bytes from `p` on.
    bool reaches(const char* p, std::ptrdiff_t count) {
        while (m_end - p < count) {
            if (!waitForMore()) return false;
        }
        return true;
    }
    // Waits for more of an arriving text; false when there is no more.
    bool waitForMore();
    // The first quote or backslash at or after `p`; a text that ends first fails.
    const char* findStringStop(const char* p, char quote);

    [[noreturn]] void failInvalidCharacter(const char* at);
    [[noreturn]] void failStringEnd();
    void passWatchPoint(const char* at);

    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    std::string_view m_tokenText;
    bool m_tokenTextIsScratch = false;
    bool m_numberHasTail = false;
    // A long string of escapes decodes into gigabytes here.
    std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>> m_scratch;
    // The scan calls m_passed once it is beyond m_watchPoint; unwatched, that is the end.
    const char* m_watchPoint = m_end;
    std::size_t m_watchStep = 0;
    std::function<void(std::size_t)> m_passed;
    std::function<std::size_t(std::size_t)> m_more; // empty once the whole text is there
};

inline JsonToken JsonScanner::next() {
    if (m_pos > m_watchPoint) [[unlikely]]
        passWatchPoint(m_pos);
    // Indentation of pretty-printed text goes eight blanks at a time.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    while (!ended(m_pos) && kClasses[static_cast<unsigned char>(*m_pos)] == Blank) {
        std::uint64_t word;
        while (m_end - m_pos >= 8 && (std::memcpy(&word, m_pos, 8), word == kEightBlanks))
            m_pos += 8;
        if (!ended(m_pos) && kClasses[static_cast<unsigned char>(*m_pos)] == Blank) ++m_pos;
    }
    if (ended(m_pos)) return JsonToken::EndOfText;
    switch (kClasses[static_cast<unsigned char>(*m_pos)]) {
    case Punctuation: return punctuationToken(*m_pos++);
    case Quote: return scanString(*m_pos);
    case NumberStart: return scanNumber();
    case WordStart: return scanWord();
    default: failInvalidCharacter(m_pos);
    }
}

inline JsonToken JsonScanner::punctuationToken(char c) {
    switch (c) {
    case '{': return JsonToken::BeginObject;
    case '}': return JsonToken::EndObject;
    case '[': return JsonToken::BeginArray;
    case ']': return JsonToken::EndArray;
    case ',': return JsonToken::Comma;
    default: return JsonToken::Colon;
    }
}

inline JsonToken JsonScanner::scanString(char quote) {
    const char* start = m_pos + 1;
    const char* stop = findStringStop(start, quote);
    if (*stop != quote) return scanEscapedString(quote, start, stop);
    m_tokenText = {start, static_cast<std::size_t>(stop - start)};
    m_tokenTextIsScratch = false;
    m_pos = stop + 1;
    return JsonToken::String;
}

inline const char* JsonScanner::findStringStop(const char* p, char quote) {
    for (;;) {
        p = byteScan::findFirst(p, m_end, {.listed = {quote, '\\'}, .listedCount = 2});
        if (p != m_end) return p;
        if (!waitForMore()) failStringEnd();
    }
}

inline JsonToken JsonScanner::scanNumber() {
    const char* start = m_pos;
    const char* p = start;
    if (*p == '-') ++p;
    while (!ended(p) && isDigit(*p))
        ++p;
    bool tail = false;
    if (!ended(p) && *p == '.') {
        // A "." not followed by a digit or an exponent letter ends the number before it.
        if (reaches(p, 2) && (isDigit(p[1]) || p[1] == 'e' || p[1] == 'E')) {
            tail = true;
            ++p;
            while (!ended(p) && (isDigit(*p) || *p == '+' || *p == '-' || *p == 'e' || *p == 'E'))
                ++p;
        }
    } else if (!ended(p) && (*p == 'e' || *p == 'E')) {
        tail = true;
        ++p;
        if (!ended(p) && (*p == '+' || *p == '-')) ++p;
        while (!ended(p) && isDigit(*p))
            ++p;
    }
    // Only a number without a tail looks at the byte after it.
    if (!tail && !ended(p)) {
        const char c = *p;
        if (c != ',' && c != ']' && c != '}' && kClasses[static_cast<unsigned char>(c)] != Blank)
            failInvalidCharacter(p);
    }
    m_tokenText = {start, static_cast<std::size_t>(p - start)};
    m_numberHasTail = tail;
    m_pos = p;
    return JsonToken::Number;
}

inline JsonToken JsonScanner::scanWord() {
    const char* start = m_pos;
    const char* p = start + 1;
    while (!ended(p) && isWordByte(*p))
        ++p;
    m_tokenText = {start, static_cast<std::size_t>(p - start)};
    m_pos = p;
    // Words hold only letters, digits and "_", so setting bit 5 lower-cases the letters and
    // leaves no other byte equal to a lower-case letter.
    const auto lowered = [&](std::size_t i) { return static_cast<char>(start[i] | 0x20); };
    const auto is = [&](std::string_view literal) {
        if (m_tokenText.size() != literal.size()) return false;
        for (std::size_t i = 0; i < literal.size(); ++i) {
            if (lowered(i) != literal[i]) return false;
        }
        return true;
    };
    if (is("true")) return JsonToken::True;
    if (is("false")) return JsonToken::False;
    if (is("null")) return JsonToken::Null;
    return JsonToken::Word;
}
