/*
 * Writes a JsonValue as plain text or as JSON text, with one set of templates for three kinds of
 * output. Because measuring and writing run the same code, a length from jsonTextLength() is what
 * writeJsonText() fills for the same value and limit. putJsonText() walks nested containers with
 * its own stack instead of recursion, so depth does not use up the call stack. The put functions
 * may run past the limit, and cutTo() trims the result at the end.
 */
#include "json/json_text.h"

#include "ascii_text.h"
#include "byte_scan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Where JSON text goes: into a string, into memory of a known size, or only counted.
struct LengthOnly {
    std::size_t length = 0;
};
// `next` moves from `begin` to `end`, and no terminating NUL is added.
struct FixedMemory {
    char* const begin;
    char* next;
    char* const end;
};
void put(std::string& out, std::string_view text) {
    out.append(text);
}
void put(LengthOnly& out, std::string_view text) {
    out.length += text.size();
}
void put(FixedMemory& out, std::string_view text) {
    // Text that does not fit is cut here, which keeps `next` within `end` and leaves cutTo()
    // nothing to do for this output.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(out.end - out.next));
    std::memcpy(out.next, text.data(), length);
    out.next += length;
}
std::size_t sizeOf(const std::string& out) {
    return out.size();
}
std::size_t sizeOf(const LengthOnly& out) {
    return out.length;
}
std::size_t sizeOf(const FixedMemory& out) {
    return static_cast<std::size_t>(out.next - out.begin);
}
void cutTo(std::string& out, std::size_t limit) {
    // The limit counts bytes, so the cut can fall inside an escape.
    if (out.size() > limit) out.resize(limit);
}
void cutTo(LengthOnly& out, std::size_t limit) {
    out.length = std::min(out.length, limit);
}
void cutTo(FixedMemory&, std::size_t) {}

// The first byte at or after `from` that the JSON text escapes (a control character, '"' or '\\'), or
// text.size() for none.
std::size_t nextEscape(std::string_view text, std::size_t from) {
    // `from` may equal text.size(), after an escape in the last byte; the range is then empty and
    // the result is text.size().
    constexpr byteScan::ByteSet kEscaped{.listed = {'"', '\\'}, .listedCount = 2, .below = 0x20};
    return std::size_t(byteScan::findFirst(text.data() + from, text.data() + text.size(), kEscaped) -
                       text.data());
}

// Appends `text` escaped and in double quotes, stopping early once `out` reaches `limit`.
template <class Out> void putQuoted(std::string_view text, Out& out, std::size_t limit) {
    put(out, "\"");
    std::size_t runStart = 0;
    for (std::size_t i = nextEscape(text, 0); i < text.size(); i = nextEscape(text, i + 1)) {
        const auto byte = static_cast<unsigned char>(text[i]);
        put(out, text.substr(runStart, i - runStart));
        // The closing quote can be left out here, as it would lie beyond the limit anyway.
        if (sizeOf(out) >= limit) return;
        switch (byte) {
        case '\b': put(out, "\\b"); break;
        case '\t': put(out, "\\t"); break;
        case '\n': put(out, "\\n"); break;
        case '\f': put(out, "\\f"); break;
        case '\r': put(out, "\\r"); break;
        case '"': put(out, "\\\""); break;
        case '\\': put(out, "\\\\"); break;
        default: {
            const char escape[] = {
                '\\', 'u', '0', '0', ascii::upperHexDigit(byte >> 4u), ascii::upperHexDigit(byte)};
            put(out, std::string_view(escape, sizeof escape));
        }
        }
        runStart = i + 1;
    }
    // Keeps a long last run from being copied far past the limit; the test stops the unsigned
    // subtraction from wrapping. With an empty output and a limit of 10, the opening quote leaves
    // room for 9 bytes.
    const std::size_t room = sizeOf(out) < limit ? limit - sizeOf(out) : 0;
    put(out, text.substr(runStart, std::min(text.size() - runStart, room)));
    put(out, "\"");
}

// 17 significant digits, "E", a sign and three exponent digits.
template <class Out> void putDouble(double value, Out& out) {
    char digits[40];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 16).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    const std::size_t e = text.find('e');
    put(out, text.substr(0, e));
    const char sign[] = {'E', text[e + 1]};
    put(out, std::string_view(sign, sizeof sign));
    const std::string_view exponent = text.substr(e + 2);
    // to_chars writes at least two exponent digits, so 00 gets one more zero and 100 gets none.
    put(out, std::string_view("000", 3 - std::min<std::size_t>(3, exponent.size())));
    put(out, exponent);
}

template <class Out, class Integer> void putInteger(Integer value, Out& out) {
    // A 64-bit integer takes at most 20 characters, sign included.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put(out, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Strings go out without quotes or escapes, and null, arrays and objects add nothing.
template <class Out> void putPlainText(const JsonValue& value, Out& out) {
    switch (value.kind()) {
    case JsonValue::Kind::Boolean: put(out, value.boolean() ? "True" : "False"); break;
    case JsonValue::Kind::Integer: putInteger(value.integer(), out); break;
    case JsonValue::Kind::UnsignedInteger: putInteger(value.unsignedInteger(), out); break;
    case JsonValue::Kind::Double: putDouble(value.real(), out); break;
    case JsonValue::Kind::String: put(out, value.string()); break;
    case JsonValue::Kind::Null:
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object: break;
    }
}

template <class Out> void putScalarJsonText(const JsonValue& value, Out& out, std::size_t limit) {
    switch (value.kind()) {
    case JsonValue::Kind::Null: put(out, "null"); break;
    case JsonValue::Kind::Boolean: put(out, value.boolean() ? "true" : "false"); break;
    case JsonValue::Kind::String: putQuoted(value.string(), out, limit); break;
    // putJsonText() handles containers itself, so only numbers get here, and they read the same in
    // both forms.
    default: putPlainText(value, out);
    }
}

struct OpenContainer {
    const JsonValue* container;
    // Index of the member to write when this container is innermost again.
    std::size_t next;
};

// The containers a text is inside of, innermost last: the first few in place, since a label cut
// for drawing opens only a few and allocating would cost more than the label; deeper ones on the
// heap, for any depth.
class OpenContainers {
public:
    bool empty() const { return m_size == 0; }
    void push(OpenContainer open) {
        if (m_size < kInPlace)
            m_inPlace[m_size] = open;
        else
            m_deeper.push_back(open);
        ++m_size;
    }
    // The reference holds only until the next push, which may reuse the slot or move the heap
    // part. The stack must not be empty.
    OpenContainer& top() { return m_size <= kInPlace ? m_inPlace[m_size - 1] : m_deeper.back(); }
    void pop() {
        // Tested before the count drops: with 33 open, the innermost is the one on the heap.
        if (m_size > kInPlace) m_deeper.pop_back();
        --m_size;
    }

private:
    static constexpr std::size_t kInPlace = 32;
    OpenContainer m_inPlace[kInPlace];
    std::vector<OpenContainer> m_deeper;
    std::size_t m_size = 0;
};

// Each round either writes the value at `current` or, when that is null, lets the innermost
// container put its separator, key or closing bracket. An array of 1 and an object with a = 2
// becomes [1, { "a" : 2 }].
template <class Out> void putJsonText(const JsonValue& value, Out& out, std::size_t limit) {
    OpenContainers open;
    const JsonValue* current = &value;
    // Checked once a round, so a huge document stops soon after the limit is reached, and a full
    // FixedMemory ends the loop too.
    while (sizeOf(out) < limit) {
        if (current) {
            if (!current->isContainer()) {
                putScalarJsonText(*current, out, limit);
            } else if (current->memberCount() == 0) {
                put(out, current->kind() == JsonValue::Kind::Array ? "[]" : "{}");
            } else {
                put(out, current->kind() == JsonValue::Kind::Array ? "[" : "{ ");
                open.push({current, 0});
            }
            current = nullptr;
            continue;
        }
        if (open.empty()) break;
        OpenContainer& top = open.top();
        const bool isObject = top.container->kind() == JsonValue::Kind::Object;
        if (top.next == top.container->memberCount()) {
            put(out, isObject ? " }" : "]");
            open.pop();
            continue;
        }
        if (top.next > 0) put(out, ", ");
        if (isObject) {
            putQuoted(top.container->memberKey(top.next), out, limit);
            put(out, " : ");
        }
        // The index advances before the value is written, so the container goes on with the
        // following member once a nested one has closed.
        current = &top.container->memberValue(top.next++);
    }
    cutTo(out, limit);
}

} // namespace

void appendPlainText(const JsonValue& value, std::string& out) {
    putPlainText(value, out);
}

// `limit` applies to the whole of `out`, including what it held before: with 10 bytes there and a
// limit of 15, at most 5 are added.
void appendJsonText(const JsonValue& value, std::string& out, std::size_t limit) {
    putJsonText(value, out, limit);
}

// Stops counting at `limit`, so a result equal to it means the text is that long or longer.
std::size_t jsonTextLength(const JsonValue& value, std::size_t limit) {
    LengthOnly length;
    putJsonText(value, length, limit);
    return length.length;
}

// Writes at most `length` bytes; a shorter text leaves the rest of the memory untouched.
void writeJsonText(const JsonValue& value, char* out, std::size_t length) {
    FixedMemory memory{out, out, out + length};
    putJsonText(value, memory, length);
}

std::size_t plainTextLength(const JsonValue& value) {
    LengthOnly length;
    putPlainText(value, length);
    return length.length;
}
