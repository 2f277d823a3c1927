/*
 * Makes the labels of tree nodes: a value's text, cut to `limit` bytes of its own, or a member's
 * key or array index, uncut.
 */
#include "json_tree_node.h"

#include "json_text.h"

#include <algorithm>

void appendValueNodeLabel(const JsonValue& value, std::string& out, std::size_t limit) {
    const std::size_t start = out.size();
    if (value.isContainer()) {
        // appendJsonText() counts all of `out`, so the start is added: 10 bytes there and a limit
        // of 5 give 15. The inner min keeps the sum from wrapping when the limit is npos.
        appendJsonText(value, out, start + std::min(limit, std::string::npos - start));
        return;
    }
    if (value.kind() == JsonValue::Kind::String) {
        out.append(value.string().substr(0, limit));
        return;
    }
    appendPlainText(value, out);
    if (out.size() - start > limit)
        out.resize(start + limit);
}

std::string valueNodeLabel(const JsonValue& value, std::size_t limit) {
    std::string label;
    appendValueNodeLabel(value, label, limit);
    return label;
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
