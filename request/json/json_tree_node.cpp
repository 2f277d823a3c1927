/*
 * Makes the text of value nodes and member nodes straight from the stored values. Containers go to
 * the JSON text functions, strings are copied from their stored bytes and other values pass
 * through plain text. valueNodeLabelLength gives a size that writeValueNodeLabel can then fill.
 */
#include "json/json_tree_node.h"

#include "json/json_text.h"

#include <algorithm>
#include <cstring>

void appendValueNodeLabel(const JsonValue& value, std::string& out, std::size_t limit) {
    const std::size_t start = out.size();
    if (value.isContainer()) {
        // appendJsonText limits the total size of `out`, so the label's limit is added to what is
        // already there: with start 5 and limit 10 it stops at 15. The std::min keeps npos from
        // wrapping around.
        appendJsonText(value, out, start + std::min(limit, std::string::npos - start));
        return;
    }
    if (value.kind() == JsonValue::Kind::String) {
        out.append(value.string().substr(0, limit));
        return;
    }
    appendPlainText(value, out);
    if (out.size() - start > limit) out.resize(start + limit);
}

std::string valueNodeLabel(const JsonValue& value, std::size_t limit) {
    std::string label;
    appendValueNodeLabel(value, label, limit);
    return label;
}

std::size_t valueNodeLabelLength(const JsonValue& value, std::size_t limit) {
    const std::size_t length = value.isContainer() ? jsonTextLength(value, limit) : plainTextLength(value);
    return std::min(length, limit);
}

void writeValueNodeLabel(const JsonValue& value, char* out, std::size_t length) {
    if (value.isContainer()) {
        writeJsonText(value, out, length);
        return;
    }
    if (value.kind() == JsonValue::Kind::String) {
        // No terminator is written, and `length` must not exceed the string's size.
        std::memcpy(out, value.string().data(), length);
        return;
    }
    const std::string text = valueNodeLabel(value, length);
    std::memcpy(out, text.data(), length);
}

void appendMemberNodeLabel(const JsonValue& container, std::size_t index, std::string& out) {
    if (container.kind() == JsonValue::Kind::Array)
        out += std::to_string(index);
    else
        out += container.memberKey(index);
}

std::string memberNodeLabel(const JsonValue& container, std::size_t index) {
    std::string label;
    appendMemberNodeLabel(container, index, label);
    return label;
}
