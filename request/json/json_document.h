#pragma once

#include "json/json_value.h"
#include "json/memory_arena.h"

#include <QByteArray>

// What a parse makes of a text: the root value and the memory of everything it points to, except
// the text itself.
struct ParsedJson {
    MemoryArena arena;
    JsonValue root;
};

// A parsed JSON body: the root value and everything it points to. The body stays shared, not
// copied: string values without escapes point straight into it.
class JsonDocument {
public:
    JsonDocument(QByteArray body, ParsedJson parsed)
        : m_body(std::move(body)), m_arena(std::move(parsed.arena)), m_root(parsed.root) {}
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& root() const { return m_root; }
    // The tree keeps its marks in the values (json_value.h).
    JsonValue& root() { return m_root; }

private:
    QByteArray m_body;
    MemoryArena m_arena;
    JsonValue m_root;
};
