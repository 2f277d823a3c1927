#include "json/json_parser.h"

#include "base/errors.h"
#include "base/program_limits.h"
#include "message_format.h"
#include "parallel_parts.h"
#include "text_position.h"
#include "json/huge_page_blocks.h"
#include "json/json_document.h"
#include "json/json_number.h"
#include "json/json_scanner.h"
#include "json/pending_items.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::string_view kErrorAt = "Error at line %d, Pos %d:";
constexpr std::string_view kUnexpectedEof = "Unexpected EOF encountered.";
constexpr std::string_view kUnexpectedToken = "Unexpected token (%s) encountered.";
constexpr std::string_view kExpectedElementName = "Expected element name, got token \"%s\"";
constexpr std::string_view kExpectedColon = "Expected colon (:), got token \"%s\".";
constexpr std::string_view kExpectedCommaOrClose = "Expected , or ], got token \"%s\".";
constexpr std::string_view kNumberNotConvertible = "Number is not an integer or real number: %s";
constexpr std::string_view kDuplicateMember = "Duplicate object member: \"%s\"";
constexpr std::string_view kTreeTooLarge = "The JSON tree of this answer would take more than %s bytes, the "
                                           "most Quovix holds for it; it is not shown.";

// Up to this many members an object finds a repeated key by comparing with each; beyond it,
// by a hash set, so a huge object costs linear time.
constexpr std::size_t kLinearKeySearch = 32;
// What a key in such a set takes: its node (link, key view, hash) and its share of the buckets.
constexpr std::size_t kIndexedKeyBytes = 48;

// An array or object whose members are still being read. Trivially copyable, so a stack of a
// million of them grows by plain copies.
struct OpenContainer {
    std::string_view key;         // objects: the key of the member being read, uncut
    std::size_t firstPending = 0; // index of its first member in the pending items or members
    bool isObject = false;
    bool hasKeyIndex = false; // its keys are in m_keyIndexes.back()
};

// Writes a container's header at `memory`: the tree's row count (0) and the member count. Returns
// where the members go.
void* afterContainerHeader(void* memory, std::size_t count) {
    auto* header = static_cast<std::uint64_t*>(memory);
    header[0] = 0;
    header[1] = count;
    return header + 2;
}

// The members of the open containers, and the containers themselves: a billion one-byte numbers
// make a list of gigabytes.
template <class Pending> using PendingList = std::vector<Pending, HugePageAllocator<Pending>>;

class JsonParser {
public:
    // The arena's first block is sized for a document of the text's size (members take more
    // bytes than their text, blanks none): one block, and for a big text one that takes huge pages.
    // `textSize` is the whole text's, where `text` is only what has arrived of it so far.
    JsonParser(std::string_view text, std::size_t textSize, std::size_t memoryLimit)
        : m_scanner(text), m_arena(2 * textSize), m_memoryLimit(memoryLimit) {}

    void watch(JsonParseWatch& watch) {
        m_scanner.watch(limits::kJsonWatchStep, [&watch](std::size_t offset) {
            watch.bytesRead.store(offset, std::memory_order_relaxed);
            if (watch.cancelled.load(std::memory_order_relaxed)) throw JsonParseCancelled();
        });
    }
    void follow(std::function<std::size_t(std::size_t have)> more) { m_scanner.follow(std::move(more)); }
    // The root value and its memory; empty for a text without a value.
    std::optional<ParsedJson> parse();

private:
    JsonValue readScalar(JsonToken token);
    JsonValue numberValue(const JsonNumber& number);
    JsonValue stringValue(std::string_view text);
    // A copy of `value` in the arena, for what a JsonValue holds in a box.
    template <class T> const void* box(const T& value);
    // Reads a member's key and its colon, then the token that begins the member's value.
    JsonToken readKeyAndColon(JsonToken token);
    void addMember(OpenContainer& object, JsonValue value);
    void* containerMemory(std::size_t count, std::size_t memberBytes);
    JsonValue closeArray(const OpenContainer& array);
    JsonValue closeObject(const OpenContainer& object);
    std::string_view keep(std::string_view text);
    template <class List> void addPending(List& pending, const typename List::value_type& item);
    // Fails once the document and the members still pending would take more than the limit
    // with `more` bytes added.
    void reserveMemory(std::size_t more) const;

    std::string tokenName(JsonToken token) const;
    [[noreturn]] void fail(std::string_view message, JsonToken token);
    [[noreturn]] void failWithToken(std::string_view pattern, JsonToken token) {
        fail(formatMessage(pattern, {tokenName(token)}), token);
    }

    JsonScanner m_scanner;
    MemoryArena m_arena;
    const std::size_t m_memoryLimit;
    PendingList<OpenContainer> m_open;
    // Key sets of the open objects too big to search member by member, innermost last.
    std::vector<std::unordered_set<std::string_view>> m_keyIndexes;
    std::size_t m_indexedKeys = 0; // in all of them
    PendingItems m_items;
    PendingList<JsonMember> m_members;
};

std::optional<ParsedJson> JsonParser::parse() {
    JsonToken token = m_scanner.next();
    if (token == JsonToken::EndOfText) return std::nullopt;
    for (;;) {
        // `token` begins a value.
        JsonValue value;
        if (token == JsonToken::BeginArray) {
            addPending(m_open, {{}, m_items.size(), false, false});
            token = m_scanner.next();
            if (token != JsonToken::EndArray) continue;
            m_open.pop_back();
            value = JsonValue::makeArray(nullptr);
        } else if (token == JsonToken::BeginObject) {
            addPending(m_open, {{}, m_members.size(), true, false});
            token = m_scanner.next();
            if (token != JsonToken::EndObject) {
                token = readKeyAndColon(token);
                continue;
            }
            m_open.pop_back();
            value = JsonValue::makeObject(nullptr);
        } else {
            value = readScalar(token);
        }
        // `value` is complete: add it to its container, closing every container it completes.
        for (;;) {
            if (m_open.empty()) {
                m_arena.stopFillingAhead();
                return ParsedJson{std::move(m_arena), value};
            }
            OpenContainer& container = m_open.back();
            if (container.isObject)
                addMember(container, value);
            else
                addPending(m_items, value);
            token = m_scanner.next();
            if (token == JsonToken::Comma) {
                token = m_scanner.next();
                if (container.isObject) {
                    if (token == JsonToken::EndObject) // a trailing comma
                        failWithToken(kUnexpectedToken, token);
                    token = readKeyAndColon(token);
                }
                break;
            }
            if (token != (container.isObject ? JsonToken::EndObject : JsonToken::EndArray))
                failWithToken(kExpectedCommaOrClose, token);
            value = container.isObject ? closeObject(container) : closeArray(container);
            m_open.pop_back();
        }
    }
}

JsonValue JsonParser::readScalar(JsonToken token) {
    switch (token) {
    case JsonToken::String: return stringValue(keep(m_scanner.tokenText()));
    case JsonToken::Number: {
        const std::optional<JsonNumber> number =
            convertJsonNumber(m_scanner.tokenText(), m_scanner.numberHasTail());
        if (!number) fail(formatMessage(kNumberNotConvertible, {m_scanner.tokenText()}), token);
        return numberValue(*number);
    }
    case JsonToken::True: return JsonValue::makeBoolean(true);
    case JsonToken::False: return JsonValue::makeBoolean(false);
    case JsonToken::Null: return JsonValue();
    case JsonToken::EndOfText: fail(kUnexpectedEof, token);
    default: failWithToken(kUnexpectedToken, token);
    }
}

JsonValue JsonParser::numberValue(const JsonNumber& number) {
    if (const auto* integer = std::get_if<std::int64_t>(&number)) {
        if (*integer >= JsonValue::kSmallestInline && *integer <= JsonValue::kLargestInline)
            return JsonValue::makeInlineInteger(*integer);
        return JsonValue::makeBoxed(JsonValue::Kind::Integer, box(*integer));
    }
    if (const auto* wide = std::get_if<std::uint64_t>(&number))
        return JsonValue::makeBoxed(JsonValue::Kind::UnsignedInteger, box(*wide));
    return JsonValue::makeBoxed(JsonValue::Kind::Double, box(std::get<double>(number)));
}

JsonValue JsonParser::stringValue(std::string_view text) {
    if (text.size() < JsonValue::kShortStringBytes) return JsonValue::makeShortString(text);
    return JsonValue::makeBoxed(JsonValue::Kind::String, box(JsonValue::StringBox{text.data(), text.size()}));
}

template <class T> const void* JsonParser::box(const T& value) {
    void* memory = m_arena.allocate(sizeof value);
    std::memcpy(memory, &value, sizeof value);
    return memory;
}

JsonToken JsonParser::readKeyAndColon(JsonToken token) {
    if (token != JsonToken::String && token != JsonToken::Word) failWithToken(kExpectedElementName, token);
    m_open.back().key = keep(m_scanner.tokenText());
    token = m_scanner.next();
    if (token != JsonToken::Colon) failWithToken(kExpectedColon, token);
    return m_scanner.next();
}

// Strings decoded into the scanner's scratch memory move to the arena; all others stay in the body.
std::string_view JsonParser::keep(std::string_view text) {
    if (!m_scanner.tokenTextIsScratch()) return text;
    reserveMemory(text.size());
    return m_arena.copy(text);
}

// The pending lists grow by doubling, the old list living on until its items are moved: the new
// list is what is checked, before it is made.
template <class List> void JsonParser::addPending(List& pending, const typename List::value_type& item) {
    if (pending.size() == pending.capacity())
        reserveMemory((pending.size() + std::max<std::size_t>(pending.size(), 1)) *
                      sizeof(typename List::value_type));
    pending.push_back(item);
}

void JsonParser::reserveMemory(std::size_t more) const {
    const std::size_t pending = m_items.capacity() * sizeof(JsonValue) +
                                m_members.capacity() * sizeof(JsonMember) +
                                m_open.capacity() * sizeof(OpenContainer) + m_indexedKeys * kIndexedKeyBytes;
    const std::size_t used = m_arena.bytesHandedOut() + pending;
    if (used > m_memoryLimit || more > m_memoryLimit - used)
        throw QuovixError(ErrorKind::EOutOfMemory,
                          formatMessage(kTreeTooLarge, {std::to_string(m_memoryLimit)}));
}

void JsonParser::addMember(OpenContainer& object, JsonValue value) {
    const std::string_view key = object.key.substr(0, limits::kJsonKeyLength);
    const std::size_t count = m_members.size() - object.firstPending;
    bool repeated = false;
    if (object.hasKeyIndex) {
        repeated = !m_keyIndexes.back().insert(key).second;
        m_indexedKeys += repeated ? 0 : 1;
    } else {
        for (std::size_t i = object.firstPending; i < m_members.size() && !repeated; ++i)
            repeated = m_members[i].key() == key;
        if (!repeated && count + 1 > kLinearKeySearch) {
            auto& keys = m_keyIndexes.emplace_back();
            for (std::size_t i = object.firstPending; i < m_members.size(); ++i)
                keys.insert(m_members[i].key());
            keys.insert(key);
            m_indexedKeys += keys.size();
            object.hasKeyIndex = true;
        }
    }
    if (repeated) throw QuovixError(ErrorKind::EJSONParser, formatMessage(kDuplicateMember, {object.key}));
    addPending(m_members, JsonMember(key, value));
}

// Room for a container's `count` members of `memberBytes` each, after its header.
void* JsonParser::containerMemory(std::size_t count, std::size_t memberBytes) {
    const std::size_t bytes = JsonValue::kContainerHeaderBytes + count * memberBytes;
    reserveMemory(bytes);
    return afterContainerHeader(m_arena.allocate(bytes), count);
}

JsonValue JsonParser::closeArray(const OpenContainer& array) {
    const std::size_t count = m_items.size() - array.firstPending;
    // Items at the front of the list (no array around this one has items yet): their block becomes
    // the array's memory.
    if (array.firstPending == PendingItems::kFirst && m_items.canTakeBlock() &&
        JsonValue::fitsInPointerBits(m_items.data() + m_items.capacity())) {
        const std::size_t bytes = m_items.capacityBytes();
        JsonValue* block = m_items.takeBlock();
        m_arena.adoptBlock(block, bytes);
        return JsonValue::makeArray(static_cast<const JsonValue*>(afterContainerHeader(block, count)));
    }
    auto* items = static_cast<JsonValue*>(containerMemory(count, sizeof(JsonValue)));
    std::memcpy(static_cast<void*>(items), m_items.data() + array.firstPending, count * sizeof(JsonValue));
    m_items.resize(array.firstPending);
    return JsonValue::makeArray(items);
}

JsonValue JsonParser::closeObject(const OpenContainer& object) {
    const std::size_t count = m_members.size() - object.firstPending;
    auto* members = static_cast<JsonMember*>(containerMemory(count, sizeof(JsonMember)));
    std::memcpy(static_cast<void*>(members), m_members.data() + object.firstPending,
                count * sizeof(JsonMember));
    m_members.resize(object.firstPending);
    if (object.hasKeyIndex) {
        m_indexedKeys -= m_keyIndexes.back().size();
        m_keyIndexes.pop_back();
    }
    return JsonValue::makeObject(members);
}

// The token as failure messages name it: strings by their decoded text, numbers and words as
// written, everything else by a fixed name.
std::string JsonParser::tokenName(JsonToken token) const {
    switch (token) {
    case JsonToken::EndOfText: return "EOF";
    case JsonToken::String:
    case JsonToken::Number:
    case JsonToken::Word: return std::string(m_scanner.tokenText());
    case JsonToken::True: return "True";
    case JsonToken::False: return "False";
    case JsonToken::Null: return "Null";
    case JsonToken::BeginObject: return "{";
    case JsonToken::EndObject: return "}";
    case JsonToken::BeginArray: return "[";
    case JsonToken::EndArray: return "]";
    case JsonToken::Comma: return ",";
    case JsonToken::Colon: return ":";
    }
    return {};
}

// Reports the point just after the last token read; once the end of the text has been read,
// that is position 0 after the last line end.
void JsonParser::fail(std::string_view message, JsonToken token) {
    const std::string_view text = m_scanner.wholeText();
    const TextPosition where =
        token == JsonToken::EndOfText ? textEndPosition(text) : textPositionAt(text, m_scanner.tokenEnd());
    throw QuovixError(ErrorKind::EJSONParser,
                      formatMessage(kErrorAt, {std::to_string(where.line), std::to_string(where.position)}) +
                          std::string(message));
}

// The text ends at the body's first NUL. A big body is searched in parts side by side: the search is a
// full pass over bytes no longer in the cache, before the parse can begin.
std::string_view bodyText(const QByteArray& body) {
    const char* const data = body.constData();
    const qint64 size = body.size();
    const int parts = parallelParts::partsFor(size);
    std::vector<qint64> firstNul(std::size_t(parts), size);
    parallelParts::run(parts, [&](int part) {
        const qint64 from = parallelParts::partStart(size, parts, part);
        const qint64 to = parallelParts::partStart(size, parts, part + 1);
        if (const void* nul = std::memchr(data + from, '\0', std::size_t(to - from)))
            firstNul[std::size_t(part)] = static_cast<const char*>(nul) - data;
    });
    return {data, std::size_t(*std::min_element(firstNul.begin(), firstNul.end()))};
}

// What has arrived of a body, cut at its first NUL.
class ArrivingJsonText {
public:
    ArrivingJsonText(const char* bytes, const ArrivingBytes& more) : m_bytes(bytes), m_more(more) {}

    std::size_t more(std::size_t have) {
        if (m_nulFound) return have;
        const std::size_t size = m_more(have);
        if (const void* nul = std::memchr(m_bytes + have, '\0', size - have)) {
            m_nulFound = true;
            return std::size_t(static_cast<const char*>(nul) - m_bytes);
        }
        return size;
    }

private:
    const char* m_bytes;
    const ArrivingBytes& m_more;
    bool m_nulFound = false;
};

} // namespace

std::optional<ParsedJson> parseJson(const QByteArray& body, std::size_t memoryLimit, JsonParseWatch* watch) {
    const std::string_view text = bodyText(body);
    // Values point into the body; no system gives a program memory out of their reach, but if
    // one did, the body would be as unusable as memory that is not there.
    if (!JsonValue::fitsInPointerBits(text.data() + text.size())) throw std::bad_alloc();
    JsonParser parser(text, text.size(), memoryLimit);
    if (watch) parser.watch(*watch);
    return parser.parse();
}

std::shared_ptr<JsonDocument> parseJsonDocument(const QByteArray& body, std::size_t memoryLimit,
                                                JsonParseWatch* watch) {
    std::optional<ParsedJson> parsed = parseJson(body, memoryLimit, watch);
    if (!parsed) return nullptr;
    return std::make_shared<JsonDocument>(body, std::move(*parsed));
}

std::optional<ParsedJson> parseArrivingJson(const char* bytes, std::size_t expectedSize,
                                            const ArrivingBytes& more, std::size_t memoryLimit,
                                            JsonParseWatch* watch) {
    if (!JsonValue::fitsInPointerBits(bytes + expectedSize)) throw std::bad_alloc();
    ArrivingJsonText text(bytes, more);
    JsonParser parser({bytes, 0}, expectedSize, memoryLimit);
    parser.follow([&text](std::size_t have) { return text.more(have); });
    if (watch) parser.watch(*watch);
    return parser.parse();
}
