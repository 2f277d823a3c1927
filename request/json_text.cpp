/*
 * Writes parsed values as text in two forms. appendPlainText() gives a scalar bare, with strings
 * unescaped and nothing for null or containers; appendJsonText() gives a whole subtree as JSON on
 * one line and borrows the plain form for numbers. In the JSON form `limit` counts all of `out`,
 * including what the caller already had there. The helpers may run past it, and appendJsonText()
 * cuts off the excess at the end.
 */
#include "json_text.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace {

// Bytes of a string that its JSON text escapes.
bool needsEscape(unsigned char byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

// Appends `text` escaped and in double quotes, stopping early once `out` reaches `limit`.
void appendQuoted(std::string_view text, std::string& out, std::size_t limit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!needsEscape(byte))
            continue;
        // Bytes that need no escape are copied as one run, up to the next escape or the end of the
        // text.
        out.append(text, runStart, i - runStart);
        if (out.size() >= limit)
            return;
        switch (byte) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
        runStart = i + 1;
    }
    // A long text is cut here instead of being copied whole. The closing quote then lands past the
    // limit and is cut off too, so a shortened string ends without one.
    const std::size_t room = out.size() < limit ? limit - out.size() : 0;
    out.append(text, runStart, std::min(text.size() - runStart, room));
    out += '"';
}

// 17 significant digits, "E", a sign and three exponent digits.
void appendDouble(double value, std::string& out) {
    char digits[40];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 16).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    const std::size_t e = text.find('e');
    out.append(text.substr(0, e));
    out += 'E';
    out += text[e + 1];
    const std::string_view exponent = text.substr(e + 2);
    // to_chars writes at least two exponent digits: 1.5 comes as 1.5000000000000000e+00 and leaves
    // as 1.5000000000000000E+000.
    out.append(3 - std::min<std::size_t>(3, exponent.size()), '0');
    out.append(exponent);
}

void appendScalarJsonText(const JsonValue& value, std::string& out, std::size_t limit) {
    switch (value.kind()) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Boolean: out += value.boolean() ? "true" : "false"; break;
    case JsonValue::Kind::String: appendQuoted(value.string(), out, limit); break;
    // Numbers only: appendJsonText() handles containers itself.
    default: appendPlainText(value, out);
    }
}

} // namespace

void appendPlainText(const JsonValue& value, std::string& out) {
    switch (value.kind()) {
    case JsonValue::Kind::Boolean: out += value.boolean() ? "True" : "False"; break;
    case JsonValue::Kind::Integer: out += std::to_string(value.integer()); break;
    case JsonValue::Kind::UnsignedInteger: out += std::to_string(value.unsignedInteger()); break;
    case JsonValue::Kind::Double: appendDouble(value.real(), out); break;
    case JsonValue::Kind::String: out += value.string(); break;
    case JsonValue::Kind::Null:
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object: break;
    }
}

void appendJsonText(const JsonValue& value, std::string& out, std::size_t limit) {
    struct OpenContainer {
        const JsonValue* container;
        std::size_t next;
    };
    // The containers still open, innermost last, each with the index of its next member. A stack
    // on the heap lets deep nesting pass without deep recursion. An object with key a and the
    // array of 1 and 2 comes out as { "a" : [1, 2] }.
    std::vector<OpenContainer> open;
    // The value to write next; null means to go on with the innermost open container.
    const JsonValue* current = &value;
    while (out.size() < limit) {
        if (current) {
            if (!current->isContainer()) {
                appendScalarJsonText(*current, out, limit);
            } else if (current->memberCount() == 0) {
                out += current->kind() == JsonValue::Kind::Array ? "[]" : "{}";
            } else {
                out += current->kind() == JsonValue::Kind::Array ? "[" : "{ ";
                open.push_back({current, 0});
            }
            current = nullptr;
            continue;
        }
        if (open.empty())
            break;
        OpenContainer& top = open.back();
        const bool isObject = top.container->kind() == JsonValue::Kind::Object;
        if (top.next == top.container->memberCount()) {
            out += isObject ? " }" : "]";
            open.pop_back();
            continue;
        }
        if (top.next > 0)
            out += ", ";
        if (isObject) {
            appendQuoted(top.container->memberKey(top.next), out, limit);
            out += " : ";
        }
        // The index moves on before the value is written, so the walk resumes at the following
        // member once that value, with all it contains, is done.
        current = &top.container->memberValue(top.next++);
    }
    if (out.size() > limit)
        out.resize(limit);
}
