#include "json_outline.h"

#include "base/errors.h"
#include "exact_buffer.h"
#include "http/asan_poison.h"
#include "json/json_document.h"
#include "json/json_parser.h"
#include "json/json_tree_walk.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace {

// The outline of what `parse` gives, or of its failure.
template <class Parse> std::string outlineOf(const Parse& parse, std::size_t labelLimit) {
    try {
        const auto document = parse();
        return document ? documentOutline(*document, labelLimit) : std::string();
    } catch (const QuovixError& error) {
        return "error: " + error.message();
    }
}

} // namespace

std::string documentOutline(const JsonDocument& document, std::size_t labelLimit) {
    std::string outline;
    walkJsonTree(
        document,
        [&](std::size_t depth, std::string_view label) {
            outline.append(2 * depth, ' ');
            outline += label;
            outline += '\n';
        },
        labelLimit);
    return outline;
}

// Every body is parsed twice: whole, and as it would be while it arrives, in pieces that end at
// every byte of a small body (and at odd points of a big one). Both must give the same tree.
std::string jsonOutline(std::string_view body, std::size_t labelLimit) {
    const ExactBuffer exact(body);
    const QByteArray bytes = QByteArray::fromRawData(exact.view().data(), qsizetype(body.size()));
    const std::string whole = outlineOf([&] { return parseJsonDocument(bytes); }, labelLimit);
    // The bytes not yet arrived are marked, so that a parse that reads them is caught.
    const std::size_t piece = body.size() <= (64 << 10) ? 1 : 4093;
    asanPoison::poison(bytes.constData(), body.size());
    const ArrivingBytes onePieceMore = [&](std::size_t have) {
        const std::size_t now = std::min(have + piece, body.size());
        asanPoison::unpoison(bytes.constData() + have, now - have);
        return now;
    };
    const std::string arriving = outlineOf(
        [&]() -> std::shared_ptr<JsonDocument> {
            std::optional<ParsedJson> parsed = parseArrivingJson(bytes.constData(), body.size(), onePieceMore,
                                                                 std::numeric_limits<std::size_t>::max());
            if (!parsed) return nullptr;
            return std::make_shared<JsonDocument>(bytes, std::move(*parsed));
        },
        labelLimit);
    asanPoison::unpoison(bytes.constData(), body.size());
    return arriving == whole ? whole : "arriving in pieces, the tree differs: " + arriving;
}
