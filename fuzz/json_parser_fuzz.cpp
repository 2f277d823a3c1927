// libFuzzer target for the JSON parser and the tree's text forms. Any input must end in a tree or
// a QuovixError, never a crash, an over-read (the input is used in place, exactly sized) or a
// hang; the JSON text of a parsed document must parse again to the same text; and the parse of the
// input while it arrives, in pieces whose sizes the input's first byte sets, must end the same way
// without reading a byte before it has arrived. The tree's parse of an arriving body that the
// exchange drops part way, at a point the input's second byte sets, must stop there, reading nothing
// past what arrived, or end as the whole text does when it needed no more.
#include "base/errors.h"
#include "http/arriving_body.h"
#include "http/asan_poison.h"
#include "send/json_parse_job.h"
#include "json/json_document.h"
#include "json/json_parser.h"
#include "json/json_text.h"
#include "json/json_tree_walk.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    asanPoison::poison(bytes.get(), size);
    const ArrivingBytes onePieceMore = [&](std::size_t have) {
        const std::size_t now = std::min(have + piece, size);
        asanPoison::unpoison(bytes.get() + have, now - have);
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
    asanPoison::unpoison(bytes.get(), size);
    return outcome;
}

// The outcome of the tree's parse, on a thread of its own, of a body that arrives in pieces and is
// dropped once `cut` bytes are there (ends whole when that is all of them); "cancelled" when the parse
// stopped because the body was dropped.
std::string outcomeDropped(const std::uint8_t* data, std::size_t size, std::size_t cut) {
    const auto body = std::make_shared<ArrivingBody>();
    body->expect(std::int64_t(size));
    const char* const start = body->bytes();
    asanPoison::poison(start, size);
    const std::size_t piece = 1 + data[0] % 16;
    std::string outcome;
    {
        JsonParseJob job(ArrivingBodyReader(body), size, std::numeric_limits<std::int64_t>::max(), piece);
        for (std::size_t have = 0; have < cut; have += piece) {
            const std::size_t count = std::min(piece, cut - have);
            char* room = body->room(count);
            asanPoison::unpoison(room, count);
            std::memcpy(room, data + have, count);
            body->commit(count);
        }
        if (cut == size)
            body->end();
        else
            body->drop();
        try {
            const auto document = job.result(nullptr);
            if (document) outcome = jsonTextOf(*document);
        } catch (const JsonParseCancelled&) {
            outcome = "cancelled";
        } catch (const QuovixError& error) {
            outcome = "error: " + error.message();
        }
    }                                         // the job's thread has ended: nothing reads the bytes any more
    if (body->bytes() != start) std::abort(); // a settled body never moves
    asanPoison::unpoison(start, size);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<JsonDocument> document;
    std::string outcome;
    try {
        document =
            parseJsonDocument(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (document) outcome = jsonTextOf(*document);
    } catch (const QuovixError& error) {
        outcome = "error: " + error.message();
    }
    if (outcomeArriving(data, size) != outcome) std::abort();
    if (size >= 2) {
        const std::size_t cut = size * data[1] / 255;
        const std::string dropped = outcomeDropped(data, size, cut);
        if (dropped != outcome && (cut == size || dropped != "cancelled")) std::abort();
    }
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
