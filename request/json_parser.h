#pragma once

#include <QByteArray>

#include <memory>

class JsonDocument;

// Parses the bytes of a body announced as JSON, as UTF-8 and unchanged (no byte-order mark is
// removed). The text ends at its first NUL; only its first value is read and whatever follows
// is ignored. Returns null for a text that is empty or holds only blanks, tabs and line ends.
// Throws QuovixError with the message the user reads; nothing of a failed parse is kept.
// Nesting depth is bounded by memory only: the parser keeps its own stack.
std::shared_ptr<const JsonDocument> parseJsonDocument(const QByteArray& body);
