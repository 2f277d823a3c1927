#pragma once

#include <QByteArray>

#include <cstdint>
#include <limits>

class SendView;

// Parses a body announced as JSON and shows its tree; a parse failure leaves as QuovixError, as
// does a tree that would take more than `memoryLimit` bytes (EOutOfMemory).
void handOffJsonBody(const QByteArray& body, SendView& view,
                     std::int64_t memoryLimit = std::numeric_limits<std::int64_t>::max());
