/*
 * Walks the document with a stack of open containers, calling `visit` with a node's depth and
 * label. visitValue shows a value and opens it if it has members; the loop then takes one member
 * at a time from the innermost open container. The tree's expanded marks play no part.
 */
#include "json/json_tree_walk.h"

#include "json/json_document.h"
#include "json/json_tree_node.h"

#include <vector>

void walkJsonTree(const JsonDocument& document,
                  const std::function<void(std::size_t depth, std::string_view label)>& visit,
                  std::size_t labelLimit) {
    struct OpenContainer {
        const JsonValue* container;
        std::size_t next;
        std::size_t depth; // of the container's value node
    };
    std::vector<OpenContainer> open;
    std::string label;
    const auto visitValue = [&](const JsonValue& value, std::size_t depth) {
        label.clear();
        appendValueNodeLabel(value, label, labelLimit);
        visit(depth, label);
        if (value.memberCount() > 0) open.push_back({&value, 0, depth});
    };
    visitValue(document.root(), 0);
    while (!open.empty()) {
        OpenContainer& top = open.back();
        if (top.next == top.container->memberCount()) {
            open.pop_back();
            continue;
        }
        // Index, depth and container are taken out first, because visitValue may grow `open` and
        // leave `top` dangling.
        const std::size_t index = top.next++;
        const std::size_t depth = top.depth;
        const JsonValue& container = *top.container;
        label.clear();
        appendMemberNodeLabel(container, index, label);
        if (label.size() > labelLimit) label.resize(labelLimit);
        visit(depth + 1, label);
        visitValue(container.memberValue(index), depth + 2);
    }
}
