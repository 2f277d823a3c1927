#pragma once

#include "json_value.h"
#include "memory_arena.h"

#include <QByteArray>

// A parsed JSON body: the root value and everything it points to. The body stays shared, not
// copied: string values without escapes point straight into it.
class JsonDocument {
public:
    JsonDocument(QByteArray body, MemoryArena arena, JsonValue root)
        : m_body(std::move(body)), m_arena(std::move(arena)), m_root(root) {}
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& root() const { return m_root; }

private:
    QByteArray m_body;
    MemoryArena m_arena;
    JsonValue m_root;
};
