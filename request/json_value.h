#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct JsonMember;

// One value of a parsed JSON document, 16 bytes: a kind, a size (string bytes or member count) and
// the payload; a member's value also carries its key's length in a spare byte, and two spare bits
// of the kind's byte hold whether the tree shows its nodes expanded. It never owns what it points to: strings
// point into the body or the document's arena, arrays and objects to their members in the arena, and the
// JsonDocument that holds the root keeps all of it alive.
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
    // A non-empty array's items and object's members follow a word of their own
    // (kTreeRowsWordBytes), which the maker sets to 0: see treeRows().
    static constexpr std::size_t kTreeRowsWordBytes = sizeof(std::uint64_t);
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

    Kind kind() const { return static_cast<Kind>(m_header & kKindMask); }

    // Whether the tree shows this value's node expanded, and the node of the member that holds it.
    // They are the view's state, not the value's, kept here so that the expanded state of a whole
    // document costs no memory of its own; they change on a const value.
    bool valueNodeExpanded() const { return (m_header & kValueNodeExpanded) != 0; }
    bool memberNodeExpanded() const { return (m_header & kMemberNodeExpanded) != 0; }
    void setValueNodeExpanded(bool expanded) const { setMark(kValueNodeExpanded, expanded); }
    void setMemberNodeExpanded(bool expanded) const { setMark(kMemberNodeExpanded, expanded); }
    // Arrays and objects with members: the word before the members, where the tree keeps the
    // number of rows it shows under this value's node (0 until it counts them). View state too.
    std::uint64_t& treeRows() const {
        return *const_cast<std::uint64_t*>(
            static_cast<const std::uint64_t*>(static_cast<const void*>(m_items)) - 1);
    }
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
    friend class JsonMember;

    // Bits 0-3: the kind; 6 and 7: the tree's marks; 8-15: a member's key length; 16-63: the size,
    // ample for any body.
    static constexpr std::uint64_t kKindMask = 0x0F;
    static constexpr std::uint64_t kMemberNodeExpanded = 0x40;
    static constexpr std::uint64_t kValueNodeExpanded = 0x80;
    static constexpr int kKeyLengthShift = 8;
    static constexpr int kSizeShift = 16;

    JsonValue(Kind kind, std::size_t size)
        : m_header(static_cast<std::uint64_t>(kind) | static_cast<std::uint64_t>(size) << kSizeShift) {}
    std::size_t size() const { return static_cast<std::size_t>(m_header >> kSizeShift); }
    std::size_t keyLength() const { return static_cast<std::size_t>((m_header >> kKeyLengthShift) & 0xFF); }
    void setMark(std::uint64_t mark, bool on) const { m_header = on ? m_header | mark : m_header & ~mark; }

    mutable std::uint64_t m_header = static_cast<std::uint64_t>(Kind::Null);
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

// One member of an object, 24 bytes: the key's length rides in its value, since kept keys are
// at most 255 bytes.
class JsonMember {
public:
    JsonMember() = default;
    // `key` is at most 255 bytes long.
    JsonMember(std::string_view key, JsonValue value) : m_key(key.data()), m_value(value) {
        m_value.m_header |= static_cast<std::uint64_t>(key.size() & 0xFF) << JsonValue::kKeyLengthShift;
    }

    std::string_view key() const { return {m_key, m_value.keyLength()}; }
    const JsonValue& value() const { return m_value; }

private:
    const char* m_key = nullptr;
    JsonValue m_value;
};

static_assert(sizeof(JsonValue) == 16);
static_assert(sizeof(JsonMember) == 24);

inline const JsonValue& JsonValue::memberValue(std::size_t index) const {
    return kind() == Kind::Array ? m_items[index] : m_members[index].value();
}

inline std::string_view JsonValue::memberKey(std::size_t index) const {
    return m_members[index].key();
}
