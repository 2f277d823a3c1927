#include "json_outline.h"

#include "errors.h"
#include "exact_buffer.h"
#include "json_document.h"
#include "json_parser.h"
#include "json_tree_walk.h"

#include <QByteArray>

std::string jsonOutline(std::string_view body, std::size_t labelLimit) {
    const ExactBuffer exact(body);
    std::string outline;
    try {
        const auto document =
            parseJsonDocument(QByteArray::fromRawData(exact.view().data(), qsizetype(body.size())));
        if (document) {
            walkJsonTree(
                *document,
                [&](std::size_t depth, std::string_view label) {
                    outline.append(2 * depth, ' ');
                    outline += label;
                    outline += '\n';
                },
                labelLimit);
        }
    } catch (const QuovixError& error) {
        return "error: " + error.message();
    }
    return outline;
}
