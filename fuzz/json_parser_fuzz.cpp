// libFuzzer target for the JSON parser and the tree's text forms. Any input must end in a tree or
// a QuovixError, never a crash, an over-read (the input is used in place, exactly sized) or a
// hang; the JSON text of a parsed document must parse again to the same text; and the parse of the
// input while it arrives, in pieces whose sizes the input's first byte sets, must end the same way
// without reading a byte before it has arrived.
#include "errors.h"
#include "json_document.h"
#include "json_parser.h"
#include "json_text.h"
#include "json_tree_walk.h"
#include "unfilled_memory.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kLabelLimit = 64;

std::string jsonTextOf(const JsonDocument& document) {
    std::string text;
    appendJsonText(document.root(), text);
    return text;
}

// The JSON text of the input's parse while it arrives, "" for no value, or the failure's message.
std::string outcomeArriving(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::make_unique<char[]>(std::max<std::size_t>(size, 1));
    std::copy_n(data, size, bytes.get());
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 16;
    unfilledMemory::mark(bytes.get(), size);
    const ArrivingBytes onePieceMore = [&](std::size_t have) {
        const std::size_t now = std::min(have + piece, size);
        unfilledMemory::markFilled(bytes.get() + have, now - have);
        return now;
    };
    std::string outcome;
    try {
        std::optional<ParsedJson> parsed =
            parseArrivingJson(bytes.get(), size, onePieceMore, std::numeric_limits<std::size_t>::max());
        if (parsed) outcome = jsonTextOf(JsonDocument(QByteArray(), std::move(*parsed)));
    } catch (const QuovixError& error) {
        outcome = "error: " + error.message();
    }
    unfilledMemory::markFilled(bytes.get(), size);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const JsonDocument> document;
    std::string outcome;
    try {
        document =
            parseJsonDocument(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (document) outcome = jsonTextOf(*document);
    } catch (const QuovixError& error) {
        outcome = "error: " + error.message();
    }
    if (outcomeArriving(data, size) != outcome) std::abort();
    if (!document) return 0;
    walkJsonTree(
        *document,
        [](std::size_t, std::string_view label) {
            if (label.size() > kLabelLimit) std::abort();
        },
        kLabelLimit);

    const std::string& text = outcome;
    std::string start;
    appendJsonText(document->root(), start, kLabelLimit);
    if (text.compare(0, kLabelLimit, start) != 0) std::abort();
    const auto again = parseJsonDocument(QByteArray::fromStdString(text));
    if (!again || jsonTextOf(*again) != text) std::abort();
    return 0;
}
