/*
 * Wraps a snapshot of the document in a request body; the writing function shares ownership of it,
 * so later edits don't reach the body.
 */
#include "body_editor_request.h"

#include "raw_text_document.h"

#include <memory>
#include <string_view>

RequestBody requestBodyOf(const RawTextDocument& document) {
    auto text = std::make_shared<const RawTextDocument>(document.snapshot());
    return RequestBody(text->textSize(), [text](const RequestBody::Sink& sink) {
        text->writeText([&sink](const char* data, qint64 length) {
            sink(std::string_view(data, std::size_t(length)));
            return true;
        });
    });
}
