#pragma once

#include "json/json_document.h"

#include <QByteArray>

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// Lets another thread follow a parse and stop it: every limits::kJsonWatchStep bytes of text the
// parse publishes how far it has read, and stops with JsonParseCancelled once `cancelled` is set.
struct JsonParseWatch {
    std::atomic<std::size_t> bytesRead{0};
    std::atomic<bool> cancelled{false};
};

class JsonParseCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The JSON parse was cancelled"; }
};

// Parses the bytes of a body announced as JSON, as UTF-8 and unchanged (no byte-order mark is
// removed). The text ends at its first NUL; only its first value is read and whatever follows
// is ignored. Returns null for a text that is empty or holds only blanks, tabs and line ends.
// Throws QuovixError with the message the user reads; nothing of a failed parse is kept.
// Nesting depth is bounded by memory only: the parser keeps its own stack. The document shares
// `body` (string values without escapes point into it), so a body made with
// QByteArray::fromRawData must outlive the document.
// The document and the parser's own lists may take at most `memoryLimit` bytes besides the body;
// a text that needs more fails with QuovixError (EOutOfMemory) before its memory is taken.
std::shared_ptr<JsonDocument>
parseJsonDocument(const QByteArray& body, std::size_t memoryLimit = std::numeric_limits<std::size_t>::max(),
                  JsonParseWatch* watch = nullptr);
// The same parse, before its values are tied to the body they point into.
std::optional<ParsedJson> parseJson(const QByteArray& body, std::size_t memoryLimit, JsonParseWatch* watch);

// How a body arrives: more(have) waits until more than `have` bytes are there or the body has
// ended, and returns how many are there; `have` itself means that no more will come.
using ArrivingBytes = std::function<std::size_t(std::size_t have)>;

// The same parse, for a body still arriving at `bytes`, where the bytes that are there stay;
// `expectedSize` is the length the body is announced with. The text ends at its first NUL or where
// the body ends, and every failure is the one the whole text gives. Empty for a text without a
// value; the values point into the bytes, so the body must outlive them.
std::optional<ParsedJson> parseArrivingJson(const char* bytes, std::size_t expectedSize,
                                            const ArrivingBytes& more, std::size_t memoryLimit,
                                            JsonParseWatch* watch = nullptr);
