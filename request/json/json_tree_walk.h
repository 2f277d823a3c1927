#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class JsonDocument;

// Visits every node of the document's tree in display order (pre-order): the root's value node at
// depth 0; under an array's or object's value node at depth d, each member node at d + 1 followed
// by the nodes of its value from d + 2. Labels are those of json_tree_node.h, cut to `labelLimit`
// bytes; the label view lasts until `visit` returns. Iterative: any nesting depth.
void walkJsonTree(const JsonDocument& document,
                  const std::function<void(std::size_t depth, std::string_view label)>& visit,
                  std::size_t labelLimit = std::string::npos);
