#include "json_outline.h"

#include "errors.h"
#include "json_document.h"
#include "json_parser.h"
#include "json_tree_walk.h"

#include <QByteArray>

#include <cstring>
#include <memory>

std::string jsonOutline(std::string_view body, std::size_t labelLimit) {
    const auto exact = std::make_unique<char[]>(body.size());
    std::memcpy(exact.get(), body.data(), body.size());
    std::string outline;
    try {
        const auto document = parseJsonDocument(QByteArray::fromRawData(exact.get(), qsizetype(body.size())));
        if (document) {
            walkJsonTree(*document, [&](std::size_t depth, std::string_view label) {
                outline.append(2 * depth, ' ');
                outline += label;
                outline += '\n';
            }, labelLimit);
        }
    } catch (const QuovixError& error) {
        return "error: " + error.message();
    }
    return outline;
}
