#pragma once

#include "json/json_value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class JsonDocument;

// One step down the JSON tree: member `index` of an array or object.
struct JsonTreeStep {
    JsonValue* container = nullptr;
    std::size_t index = 0;
    bool operator==(const JsonTreeStep&) const = default;
};

// A node of the JSON tree, as the way down to it from the root's value node. No steps: the root's
// value node. Otherwise the last step names a member: its member node when `member` is set, else
// the value node under it. Every earlier step passes through a member node into its value node.
struct JsonTreePath {
    std::vector<JsonTreeStep> steps;
    bool member = false;
    bool operator==(const JsonTreePath&) const = default;
};

// The rows of the JSON tree that are visible, computed on demand from the document and the
// state the tree keeps in it: the expanded marks of its values (JsonValue::valueNodeExpanded and
// memberNodeExpanded) and, beside each container whose members' marks changed, the number of rows
// shown under it (JsonValue::treeRows; big containers also have it summed per block of members
// here). The tree itself is never materialised: a row is found by its number, or a node's number
// from its path, by descending the document and skipping whole members by their counts. Expanding
// all of a document of millions of nodes costs one walk of it; emptying the tree costs nothing
// beyond freeing the document. A document is shown by one JsonTreeRows, from its parse on.
class JsonTreeRows {
public:
    JsonTreeRows() = default;
    explicit JsonTreeRows(std::shared_ptr<JsonDocument> document);
    JsonTreeRows(JsonTreeRows&&) noexcept;
    JsonTreeRows& operator=(JsonTreeRows&&) noexcept;
    ~JsonTreeRows();

    const std::shared_ptr<JsonDocument>& document() const { return m_document; }
    // 0 without a document; else 1 (the root's value node) and the rows under it.
    std::uint64_t rowCount() const;

    // The node shown in `row` (below rowCount()).
    JsonTreePath nodeAt(std::uint64_t row) const;
    // The row of a visible node.
    std::uint64_t rowOf(const JsonTreePath& node) const;
    // The node shown right after `node`; false at the last row.
    bool next(JsonTreePath& node) const;
    bool isVisible(const JsonTreePath& node) const;

    // Level in the tree: 0 for the root's value node.
    static std::size_t depth(const JsonTreePath& node);
    // The parent of a node that is not the root's value node.
    static JsonTreePath parentOf(JsonTreePath node);
    // Whether `node` lies somewhere below `ancestor`.
    static bool isBelow(const JsonTreePath& node, const JsonTreePath& ancestor);
    // The value a node shows (a member node: the member's value), in the document the tree writes
    // its marks into.
    JsonValue& valueOf(const JsonTreePath& node) const;
    // A member node has its value node as its only child; a value node has children when it
    // shows a non-empty array or object.
    bool hasChildren(const JsonTreePath& node) const;
    // Whether the ancestor of `node` at `level` (or the node itself at its own level) is followed
    // by a sibling: only member nodes have siblings.
    static bool hasNextSiblingAt(const JsonTreePath& node, std::size_t level);
    // The node's label (json_tree_node.h), cut to `limit` bytes; its length, found without making it.
    std::string label(const JsonTreePath& node, std::size_t limit = std::string::npos) const;
    std::size_t labelLength(const JsonTreePath& node, std::size_t limit = std::string::npos) const;
    // Writes the first `length` bytes of the label (at most labelLength()) to `out`.
    void writeLabel(const JsonTreePath& node, char* out, std::size_t length) const;

    bool isExpanded(const JsonTreePath& node) const;
    // Marks a node expanded or collapsed; a node without children stays collapsed. The marks of
    // the nodes below it stay, so expanding it again shows them as they were.
    void setExpanded(const JsonTreePath& node, bool expanded);
    // Expands the node and every node below it.
    void expandAll(const JsonTreePath& node);

private:
    struct Place {
        std::size_t index;    // the member whose rows hold the row sought
        std::uint64_t offset; // the row's place among them: 0 is its member node
    };

    std::uint64_t rowsUnder(const JsonValue& container) const;
    std::uint64_t memberRows(const JsonValue& value) const;
    Place locate(const JsonValue& container, std::uint64_t row) const;
    std::uint64_t rowsBefore(const JsonValue& container, std::size_t index) const;
    void count(JsonValue& container);
    void countParentOf(const JsonTreePath& node);
    void addRows(const JsonTreePath& node, std::int64_t delta);
    void expandSubtree(JsonValue& top);

    std::shared_ptr<JsonDocument> m_document;
    // The rows under containers of more than one block of members that were counted, per block.
    std::unordered_map<const JsonValue*, std::vector<std::uint64_t>> m_blockRows;
};
