#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class JsonMember;

// One value of a parsed JSON document in 8 bytes: the kind, two marks of the tree, and either the
// value itself (null, booleans, integers of up to 58 bits) or where it is: a string's first byte
// and length, a container's members, or for what does not fit (doubles, wider integers, strings of
// 1 KB and more) a box of its own. It never owns what it points to: strings point into the body or
// the document's arena, members and boxes are in the arena, and the JsonDocument that holds the
// root keeps all of it alive. Pointers take 48 bits, which holds every address a program is given
// on the systems it runs on (the parser checks).
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, UnsignedInteger, Double, String, Array, Object };

    // What a string of kShortStringBytes or more is boxed in.
    struct StringBox {
        const char* chars;
        std::size_t size;
    };
    static constexpr std::size_t kShortStringBytes = 1024;
    // Integers inline: 58 bits with the sign.
    static constexpr std::int64_t kLargestInline = (std::int64_t{1} << 57) - 1;
    static constexpr std::int64_t kSmallestInline = -(std::int64_t{1} << 57);
    // A non-empty array's items and object's members follow two words of their own: the number of
    // rows the tree shows under the value's node (0 until it counts them) and the member count.
    static constexpr std::size_t kContainerHeaderBytes = 2 * sizeof(std::uint64_t);

    static bool fitsInPointerBits(const void* pointer) {
        return reinterpret_cast<std::uintptr_t>(pointer) >> kPointerBits == 0;
    }

    JsonValue() = default;
    static JsonValue makeBoolean(bool value) {
        return JsonValue(Kind::Boolean, std::uint64_t(value) << kInlineShift);
    }
    // `value` from kSmallestInline to kLargestInline.
    static JsonValue makeInlineInteger(std::int64_t value) {
        return JsonValue(Kind::Integer, static_cast<std::uint64_t>(value) << kInlineShift);
    }
    // Integer (std::int64_t), UnsignedInteger (std::uint64_t), Double (double) or String (StringBox).
    static JsonValue makeBoxed(Kind kind, const void* box) {
        return JsonValue(kind, kBoxed | pointerBits(box));
    }
    // `text` shorter than kShortStringBytes.
    static JsonValue makeShortString(std::string_view text) {
        return JsonValue(Kind::String, pointerBits(text.data()) | std::uint64_t(text.size()) << kLengthShift);
    }
    // `members` just after their container header; nullptr for none.
    static JsonValue makeArray(const JsonValue* items) { return JsonValue(Kind::Array, pointerBits(items)); }
    static JsonValue makeObject(const JsonMember* members) {
        return JsonValue(Kind::Object, pointerBits(members));
    }

    Kind kind() const { return static_cast<Kind>(m_bits & kKindMask); }

    // Whether the tree shows this value's node expanded, and the node of the member that holds it.
    // They are the view's state, not the value's, kept here so that the expanded state of a whole
    // document costs no memory of its own; only a writable document takes them.
    bool valueNodeExpanded() const { return (m_bits & kValueNodeExpanded) != 0; }
    bool memberNodeExpanded() const { return (m_bits & kMemberNodeExpanded) != 0; }
    void setValueNodeExpanded(bool expanded) { setMark(kValueNodeExpanded, expanded); }
    void setMemberNodeExpanded(bool expanded) { setMark(kMemberNodeExpanded, expanded); }
    // Arrays and objects with members: the first word of their header, where the tree keeps the
    // number of rows it shows under this value's node (0 until it counts them). View state too.
    std::uint64_t treeRows() const { return header()[0]; }
    std::uint64_t& treeRows() { return header()[0]; }
    bool isContainer() const { return kind() == Kind::Array || kind() == Kind::Object; }

    bool boolean() const { return (m_bits >> kInlineShift) != 0; }
    std::int64_t integer() const {
        return isBoxed() ? boxed<std::int64_t>() : static_cast<std::int64_t>(m_bits) >> kInlineShift;
    }
    std::uint64_t unsignedInteger() const { return boxed<std::uint64_t>(); }
    double real() const { return boxed<double>(); }
    std::string_view string() const {
        if (isBoxed()) {
            const StringBox box = boxed<StringBox>();
            return {box.chars, box.size};
        }
        return {static_cast<const char*>(pointer()),
                std::size_t(m_bits >> kLengthShift) & (kShortStringBytes - 1)};
    }

    // Arrays and objects: the number of members, 0 for every other kind.
    std::size_t memberCount() const { return isContainer() && pointer() ? std::size_t(header()[1]) : 0; }
    // The value of member `index`, in the order of the text.
    inline const JsonValue& memberValue(std::size_t index) const;
    inline JsonValue& memberValue(std::size_t index);
    // Objects: the key of member `index`, already cut to its kept bytes.
    inline std::string_view memberKey(std::size_t index) const;

private:
    friend class JsonMember;

    // Bits 0-2: the kind; 3: boxed; 4 and 5: the tree's marks; 6-63: an inline value, or 6-15 a
    // short string's length and 16-63 the pointer.
    static constexpr std::uint64_t kKindMask = 0x07;
    static constexpr std::uint64_t kBoxed = 0x08;
    static constexpr std::uint64_t kMemberNodeExpanded = 0x10;
    static constexpr std::uint64_t kValueNodeExpanded = 0x20;
    static constexpr int kInlineShift = 6;
    static constexpr int kLengthShift = 6;
    static constexpr int kPointerShift = 16;
    static constexpr int kPointerBits = 64 - kPointerShift;

    JsonValue(Kind kind, std::uint64_t bits) : m_bits(static_cast<std::uint64_t>(kind) | bits) {}
    static std::uint64_t pointerBits(const void* pointer) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)) << kPointerShift;
    }
    const void* pointer() const {
        return reinterpret_cast<const void*>(std::uintptr_t(m_bits >> kPointerShift));
    }
    // What a writable value points to is writable: the arena's memory.
    void* pointer() { return reinterpret_cast<void*>(std::uintptr_t(m_bits >> kPointerShift)); }
    bool isBoxed() const { return (m_bits & kBoxed) != 0; }
    template <class T> T boxed() const {
        T value;
        std::memcpy(&value, pointer(), sizeof value);
        return value;
    }
    const std::uint64_t* header() const { return static_cast<const std::uint64_t*>(pointer()) - 2; }
    std::uint64_t* header() { return static_cast<std::uint64_t*>(pointer()) - 2; }
    void setMark(std::uint64_t mark, bool on) { m_bits = on ? m_bits | mark : m_bits & ~mark; }

    std::uint64_t m_bits = static_cast<std::uint64_t>(Kind::Null);
};

// One member of an object, 16 bytes: the key (its first byte and its length, at most 255 bytes
// once cut) and the value.
class JsonMember {
public:
    JsonMember() = default;
    // `key` is at most 255 bytes long, at an address that fits JsonValue's pointers.
    JsonMember(std::string_view key, JsonValue value)
        : m_key(JsonValue::pointerBits(key.data()) | (key.size() & 0xFF)), m_value(value) {}

    std::string_view key() const {
        return {reinterpret_cast<const char*>(std::uintptr_t(m_key >> JsonValue::kPointerShift)),
                std::size_t(m_key & 0xFF)};
    }
    const JsonValue& value() const { return m_value; }
    JsonValue& value() { return m_value; }

private:
    std::uint64_t m_key = 0;
    JsonValue m_value;
};

static_assert(sizeof(JsonValue) == 8);
static_assert(sizeof(JsonMember) == 16);

inline const JsonValue& JsonValue::memberValue(std::size_t index) const {
    return kind() == Kind::Array ? static_cast<const JsonValue*>(pointer())[index]
                                 : static_cast<const JsonMember*>(pointer())[index].value();
}

inline JsonValue& JsonValue::memberValue(std::size_t index) {
    return kind() == Kind::Array ? static_cast<JsonValue*>(pointer())[index]
                                 : static_cast<JsonMember*>(pointer())[index].value();
}

inline std::string_view JsonValue::memberKey(std::size_t index) const {
    return static_cast<const JsonMember*>(pointer())[index].key();
}
