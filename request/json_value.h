#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct JsonMember;

// One value of a parsed JSON document, 16 bytes. It never owns what it points to: strings point
// into the body or the document's arena, arrays and objects to their members in the arena, and
// the JsonDocument that holds the root keeps all of it alive.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, UnsignedInteger, Double, String, Array, Object };

    JsonValue() = default;
    static JsonValue makeBoolean(bool value) {
        JsonValue result(Kind::Boolean, 0);
        result.m_boolean = value;
        return result;
    }
    static JsonValue makeInteger(std::int64_t value) {
        JsonValue result(Kind::Integer, 0);
        result.m_integer = value;
        return result;
    }
    // Only for values above the signed 64-bit range.
    static JsonValue makeUnsignedInteger(std::uint64_t value) {
        JsonValue result(Kind::UnsignedInteger, 0);
        result.m_unsigned = value;
        return result;
    }
    static JsonValue makeDouble(double value) {
        JsonValue result(Kind::Double, 0);
        result.m_double = value;
        return result;
    }
    static JsonValue makeString(std::string_view text) {
        JsonValue result(Kind::String, text.size());
        result.m_chars = text.data();
        return result;
    }
    static JsonValue makeArray(const JsonValue* items, std::size_t count) {
        JsonValue result(Kind::Array, count);
        result.m_items = items;
        return result;
    }
    static JsonValue makeObject(const JsonMember* members, std::size_t count) {
        JsonValue result(Kind::Object, count);
        result.m_members = members;
        return result;
    }

    Kind kind() const { return static_cast<Kind>(m_kindAndSize & kKindMask); }
    bool isContainer() const { return kind() == Kind::Array || kind() == Kind::Object; }

    bool boolean() const { return m_boolean; }
    std::int64_t integer() const { return m_integer; }
    std::uint64_t unsignedInteger() const { return m_unsigned; }
    double real() const { return m_double; }
    std::string_view string() const { return {m_chars, size()}; }

    // Arrays and objects: the number of members, 0 for every other kind.
    std::size_t memberCount() const { return isContainer() ? size() : 0; }
    // The value of member `index`, in the order of the text.
    inline const JsonValue& memberValue(std::size_t index) const;
    // Objects: the key of member `index`, already cut to its kept bytes.
    inline std::string_view memberKey(std::size_t index) const;

private:
    static constexpr std::uint64_t kKindMask = 0xFF;
    static constexpr int kSizeShift = 8;

    JsonValue(Kind kind, std::size_t size) : m_kindAndSize(static_cast<std::uint64_t>(kind) | size << kSizeShift) {}
    std::size_t size() const { return static_cast<std::size_t>(m_kindAndSize >> kSizeShift); }

    std::uint64_t m_kindAndSize = static_cast<std::uint64_t>(Kind::Null);
    union {
        bool m_boolean;
        std::int64_t m_integer = 0;
        std::uint64_t m_unsigned;
        double m_double;
        const char* m_chars;
        const JsonValue* m_items;
        const JsonMember* m_members;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

static_assert(sizeof(JsonValue) == 16);

inline const JsonValue& JsonValue::memberValue(std::size_t index) const {
    return kind() == Kind::Array ? m_items[index] : m_members[index].value;
}

inline std::string_view JsonValue::memberKey(std::size_t index) const {
    return m_members[index].key;
}
