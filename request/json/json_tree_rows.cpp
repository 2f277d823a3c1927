/*
 * Maps row numbers to tree nodes and back without building the tree, using marks and row counts
 * stored in the document's values. memberRows and rowsUnder give the size of one member's or
 * container's part of the display; locate and rowsBefore add these up, and nodeAt and rowOf apply
 * them level by level. setExpanded and expandAll change marks, then addRows carries the difference
 * up through the containers. A stored count must stay right even while its container is collapsed,
 * because expanding it again relies on that number.
 */
#include "json/json_tree_rows.h"

#include "json/json_document.h"
#include "json/json_tree_node.h"

#include <algorithm>

namespace {

// Members per block of a big container's row sums: a descent scans at most this many members of
// a container after skipping whole blocks.
constexpr std::size_t kBlockMembers = 1024;

// Also guards treeRows, because an array or object without members has no header to hold a count.
bool canExpand(const JsonValue& value) {
    return value.memberCount() > 0;
}

JsonValue& memberOf(const JsonTreeStep& step) {
    return step.container->memberValue(step.index);
}

} // namespace

JsonTreeRows::JsonTreeRows(std::shared_ptr<JsonDocument> document) : m_document(std::move(document)) {}
JsonTreeRows::JsonTreeRows(JsonTreeRows&&) noexcept = default;
JsonTreeRows& JsonTreeRows::operator=(JsonTreeRows&&) noexcept = default;
JsonTreeRows::~JsonTreeRows() = default;

std::uint64_t JsonTreeRows::rowCount() const {
    if (!m_document) return 0;
    const JsonValue& root = m_document->root();
    return 1 + (root.valueNodeExpanded() ? rowsUnder(root) : 0);
}

// The rows under a container's value node when it is expanded: one per member node, plus those
// under every expanded member node. Until they are counted, nothing below is expanded.
std::uint64_t JsonTreeRows::rowsUnder(const JsonValue& container) const {
    const std::uint64_t counted = container.treeRows();
    return counted != 0 ? counted : container.memberCount();
}

// The rows of one member: its member node, and when that is expanded, the value node and the rows
// under it.
std::uint64_t JsonTreeRows::memberRows(const JsonValue& value) const {
    if (!value.memberNodeExpanded()) return 1;
    // The 2 are the member node and its value node. With an expanded object of three uncounted
    // members the result is 2 + 3 = 5 rows.
    return 2 + (value.valueNodeExpanded() && canExpand(value) ? rowsUnder(value) : 0);
}

// `row` is 0 at the first member node and must be below rowsUnder(container), since the member
// scan has no end test.
JsonTreeRows::Place JsonTreeRows::locate(const JsonValue& container, std::uint64_t row) const {
    if (container.treeRows() == 0) return {std::size_t(row), 0};
    std::size_t index = 0;
    std::uint64_t start = 0;
    if (const auto blocks = m_blockRows.find(&container); blocks != m_blockRows.end()) {
        for (const std::uint64_t blockRows : blocks->second) {
            // With block sums 1024 and 1030, row 1500 skips the first block, and the scan starts
            // at member 1024 with start 1024.
            if (row < start + blockRows) break;
            start += blockRows;
            index += kBlockMembers;
        }
    }
    for (;; ++index) {
        const std::uint64_t rows = memberRows(container.memberValue(index));
        if (row < start + rows) return {index, row - start};
        start += rows;
    }
}

std::uint64_t JsonTreeRows::rowsBefore(const JsonValue& container, std::size_t index) const {
    if (container.treeRows() == 0) return index;
    std::uint64_t rows = 0;
    std::size_t member = 0;
    if (const auto blocks = m_blockRows.find(&container); blocks != m_blockRows.end()) {
        // Takes just the blocks that end at or before `index`: for index 2050 it adds two sums and
        // leaves members 2048 and 2049 to the scan.
        for (; member + kBlockMembers <= index; member += kBlockMembers)
            rows += blocks->second[member / kBlockMembers];
    }
    for (; member < index; ++member)
        rows += memberRows(container.memberValue(member));
    return rows;
}

// Descends one container a round, with `row` counted from that container's value node as 0. In
// [[7, 8], 9] with everything expanded, row 5 falls in member 0 at offset 4, so the search goes on
// in the inner array with row 3, which is the member node of 8.
JsonTreePath JsonTreeRows::nodeAt(std::uint64_t row) const {
    JsonTreePath node;
    JsonValue* container = &m_document->root();
    while (row > 0) {
        const Place place = locate(*container, row - 1);
        node.steps.push_back({container, place.index});
        node.member = place.offset == 0;
        if (place.offset <= 1) break;
        container = &container->memberValue(place.index);
        row = place.offset - 1;
    }
    return node;
}

std::uint64_t JsonTreeRows::rowOf(const JsonTreePath& node) const {
    std::uint64_t row = 0; // of the value node of the step's container
    // A step adds the container's own row, the rows of earlier members and the member node's row,
    // which leads to the member's value node. For the member node of 8 in [[7, 8], 9], fully
    // expanded, that gives 2, then 6, and one less for the member node: 5.
    for (const JsonTreeStep& step : node.steps)
        row += 1 + rowsBefore(*step.container, step.index) + 1;
    return node.member ? row - 1 : row;
}

bool JsonTreeRows::next(JsonTreePath& node) const {
    if (isExpanded(node)) { // its first child
        if (!node.member) node.steps.push_back({&valueOf(node), 0});
        node.member = !node.member;
        return true;
    }
    // The climb works on a copy so that `node` is unchanged when there is no next row.
    JsonTreePath candidate = node;
    while (!candidate.steps.empty()) {
        JsonTreeStep& last = candidate.steps.back();
        if (candidate.member && last.index + 1 < last.container->memberCount()) {
            ++last.index;
            node = std::move(candidate);
            return true;
        }
        candidate = parentOf(std::move(candidate));
    }
    return false;
}

bool JsonTreeRows::isVisible(const JsonTreePath& node) const {
    if (!m_document) return false;
    for (std::size_t i = 0; i < node.steps.size(); ++i) {
        if (!node.steps[i].container->valueNodeExpanded()) return false;
        // The last step of a member node needs just its container expanded; any other step leads
        // on into the member's value node, so the member node must be expanded too.
        const bool throughMember = i + 1 < node.steps.size() || !node.member;
        if (throughMember && !memberOf(node.steps[i]).memberNodeExpanded()) return false;
    }
    return true;
}

std::size_t JsonTreeRows::depth(const JsonTreePath& node) {
    return 2 * node.steps.size() - (node.member ? 1 : 0);
}

// A value node's parent has the same steps with `member` set; a member node's parent is the value
// node one step shorter. The root's value node comes back unchanged.
JsonTreePath JsonTreeRows::parentOf(JsonTreePath node) {
    if (node.member) node.steps.pop_back();
    node.member = !node.member && !node.steps.empty();
    return node;
}

bool JsonTreeRows::isBelow(const JsonTreePath& node, const JsonTreePath& ancestor) {
    // The depth test separates nodes with equal steps: after one step the value node is at depth
    // 2, below its member node at depth 1.
    if (depth(node) <= depth(ancestor) || node.steps.size() < ancestor.steps.size()) return false;
    return std::equal(ancestor.steps.begin(), ancestor.steps.end(), node.steps.begin());
}

JsonValue& JsonTreeRows::valueOf(const JsonTreePath& node) const {
    return node.steps.empty() ? m_document->root() : memberOf(node.steps.back());
}

bool JsonTreeRows::hasChildren(const JsonTreePath& node) const {
    return node.member || canExpand(valueOf(node));
}

bool JsonTreeRows::hasNextSiblingAt(const JsonTreePath& node, std::size_t level) {
    if (level % 2 == 0) return false; // value nodes are only children
    // Level 1 is steps[0] and level 3 is steps[1]; `level` must not exceed the node's depth, or
    // the index runs past the steps.
    const JsonTreeStep& step = node.steps[level / 2];
    return step.index + 1 < step.container->memberCount();
}

std::string JsonTreeRows::label(const JsonTreePath& node, std::size_t limit) const {
    if (!node.member) return valueNodeLabel(valueOf(node), limit);
    std::string label = memberNodeLabel(*node.steps.back().container, node.steps.back().index);
    if (label.size() > limit) label.resize(limit);
    return label;
}

std::size_t JsonTreeRows::labelLength(const JsonTreePath& node, std::size_t limit) const {
    if (!node.member) return valueNodeLabelLength(valueOf(node), limit);
    return std::min(memberNodeLabel(*node.steps.back().container, node.steps.back().index).size(), limit);
}

void JsonTreeRows::writeLabel(const JsonTreePath& node, char* out, std::size_t length) const {
    if (!node.member) {
        writeValueNodeLabel(valueOf(node), out, length);
        return;
    }
    const std::string text = label(node, length);
    std::copy_n(text.data(), length, out);
}

bool JsonTreeRows::isExpanded(const JsonTreePath& node) const {
    const JsonValue& value = valueOf(node);
    return node.member ? value.memberNodeExpanded() : value.valueNodeExpanded() && canExpand(value);
}

void JsonTreeRows::count(JsonValue& container) {
    // Needs a container with members, which makes the stored count nonzero and keeps 0 free to
    // mean uncounted.
    if (container.treeRows() != 0) return;
    // Nothing below was expanded yet: one row a member.
    const std::size_t members = container.memberCount();
    container.treeRows() = members;
    if (members > kBlockMembers) {
        auto& blocks = m_blockRows[&container];
        // 2500 members make three blocks of 1024, 1024 and 452.
        blocks.assign((members + kBlockMembers - 1) / kBlockMembers, kBlockMembers);
        if (members % kBlockMembers) blocks.back() = members % kBlockMembers;
    }
}

// Counting starts before a member's marks change, so that a fresh count (one row a member) is right.
void JsonTreeRows::countParentOf(const JsonTreePath& node) {
    count(*node.steps.back().container);
}

// The rows under the member that `node` names changed by `delta`: so did those of every container
// on the way up, as far as each is shown expanded in the next.
void JsonTreeRows::addRows(const JsonTreePath& node, std::int64_t delta) {
    for (std::size_t level = node.steps.size(); delta != 0 && level-- > 0;) {
        const JsonTreeStep& step = node.steps[level];
        JsonValue& container = *step.container;
        count(container);
        container.treeRows() += delta;
        if (container.memberCount() > kBlockMembers)
            m_blockRows[&container][step.index / kBlockMembers] += delta;
        // A container that is collapsed, or under a collapsed member node, adds no rows to its
        // parent now; its own count is already updated for when it is expanded again.
        if (level == 0 || !container.valueNodeExpanded() || !container.memberNodeExpanded()) break;
    }
}

void JsonTreeRows::setExpanded(const JsonTreePath& node, bool expanded) {
    JsonValue& value = valueOf(node);
    if (!hasChildren(node) || isExpanded(node) == expanded) return;
    // The root has no parent container whose count could change; rowCount reads its mark directly.
    if (node.steps.empty()) {
        value.setValueNodeExpanded(expanded);
        return;
    }
    countParentOf(node);
    const std::uint64_t before = memberRows(value);
    if (node.member)
        value.setMemberNodeExpanded(expanded);
    else
        value.setValueNodeExpanded(expanded);
    // Collapsing a value node with three rows under it takes memberRows from 5 to 2, and the cast
    // turns the wrapped unsigned difference into -3.
    addRows(node, std::int64_t(memberRows(value) - before));
}

void JsonTreeRows::expandAll(const JsonTreePath& node) {
    JsonValue& value = valueOf(node);
    if (node.steps.empty()) {
        expandSubtree(value);
        return;
    }
    countParentOf(node);
    const std::uint64_t before = memberRows(value);
    if (node.member) value.setMemberNodeExpanded(true);
    expandSubtree(value);
    // expandSubtree has set the value's own count, so the change is added from its parent upwards.
    addRows(node, std::int64_t(memberRows(value) - before));
}

// Marks `top` and everything below it expanded and counts every container's rows afresh, in one
// walk with a stack of its own: any depth.
void JsonTreeRows::expandSubtree(JsonValue& top) {
    if (!canExpand(top)) return;
    struct Open {
        JsonValue* container;
        std::size_t next;
        std::uint64_t rows;
        std::vector<std::uint64_t> blockRows; // for containers of more than one block
    };
    const auto open = [](JsonValue& container) {
        container.setValueNodeExpanded(true);
        Open frame{&container, 0, 0, {}};
        if (container.memberCount() > kBlockMembers)
            frame.blockRows.resize((container.memberCount() + kBlockMembers - 1) / kBlockMembers);
        return frame;
    };
    const auto add = [](Open& frame, std::size_t index, std::uint64_t rows) {
        frame.rows += rows;
        if (!frame.blockRows.empty()) frame.blockRows[index / kBlockMembers] += rows;
    };
    std::vector<Open> stack;
    stack.push_back(open(top));
    while (true) {
        Open& frame = stack.back();
        if (frame.next == frame.container->memberCount()) {
            // Moved out before the pop, which destroys the element that `frame` refers to.
            Open done = std::move(frame);
            stack.pop_back();
            done.container->treeRows() = done.rows;
            if (!done.blockRows.empty()) m_blockRows[done.container] = std::move(done.blockRows);
            if (stack.empty()) return;
            // `next` is already past the finished member, hence the - 1. For [[7, 8], 9] the inner
            // array ends with 4 rows and adds 2 + 4, then 9 adds 2, giving the outer array 8.
            add(stack.back(), stack.back().next - 1, 2 + done.rows);
            continue;
        }
        const std::size_t index = frame.next++;
        JsonValue& member = frame.container->memberValue(index);
        member.setMemberNodeExpanded(true);
        // A value without members keeps its value node unmarked and adds 2 rows, its member node
        // and its value node.
        if (canExpand(member))
            stack.push_back(open(member)); // `frame` is not used past this point
        else
            add(frame, index, 2);
    }
}
