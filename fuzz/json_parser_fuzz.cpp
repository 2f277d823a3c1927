// libFuzzer target for the JSON parser and the tree's text forms. Any input must end in a tree or
// a QuovixError, never a crash, an over-read (the input is used in place, exactly sized) or a
// hang; and the JSON text of a parsed document must parse again to the same text.
#include "errors.h"
#include "json_document.h"
#include "json_parser.h"
#include "json_text.h"
#include "json_tree_walk.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kLabelLimit = 64;

std::string jsonTextOf(const JsonDocument& document) {
    std::string text;
    appendJsonText(document.root(), text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const JsonDocument> document;
    try {
        document = parseJsonDocument(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const QuovixError&) {
        return 0;
    }
    if (!document)
        return 0;
    walkJsonTree(*document, [](std::size_t, std::string_view label) {
        if (label.size() > kLabelLimit)
            std::abort();
    }, kLabelLimit);

    const std::string text = jsonTextOf(*document);
    std::string start;
    appendJsonText(document->root(), start, kLabelLimit);
    if (text.compare(0, kLabelLimit, start) != 0)
        std::abort();
    const auto again = parseJsonDocument(QByteArray::fromStdString(text));
    if (!again || jsonTextOf(*again) != text)
        std::abort();
    return 0;
}
