/*
 * Serves a JSON document to Qt's item views as a tree in which value nodes and member nodes
 * alternate: a value node has a row for each member, and a member node has one child, that
 * member's value. Nodes are made a block at a time, when a parent's children are first needed, and
 * model indexes carry pointers to them. The blocks stay in m_nodeBlocks until another document is
 * set, so those pointers hold while more nodes are opened. Labels are built on request, cut to the
 * bytes the caller needs.
 */
#include "json_tree_model.h"

#include "json_document.h"
#include "json_tree_node.h"
#include "program_limits.h"

#include <QString>

#include <algorithm>
#include <climits>

struct JsonTreeModel::Node {
    // Null only for the top node.
    Node* parent = nullptr;
    // A value node's value; for a member node, the array or object it is a member of.
    const JsonValue* value = nullptr;
    // The node's row under its parent; for a member node also the member's index.
    std::size_t row = 0;
    bool isMember = false;
    // Points into a block that m_nodeBlocks owns, so a node never frees its children.
    Node* children = nullptr; // made when first asked for
};

namespace {

constexpr QChar kEllipsis(0x2026);
constexpr char16_t kControlPictures = 0x2400; // U+2400 + byte shows a control byte
constexpr char16_t kDeletePicture = 0x2421;

// The length of `text` without an incomplete UTF-8 sequence at its end.
std::size_t completeUtf8Length(std::string_view text) {
    std::size_t leadEnd = text.size(); // just after the last byte that is no continuation byte
    std::size_t continuations = 0;
    while (leadEnd > 0 && continuations < 3 &&
           (static_cast<unsigned char>(text[leadEnd - 1]) & 0xC0) == 0x80) {
        --leadEnd;
        ++continuations;
    }
    // Nothing but continuation bytes: there is no lead byte to judge by, so the text is left whole
    // and fromUtf8() replaces them.
    if (leadEnd == 0) return text.size();
    const auto lead = static_cast<unsigned char>(text[leadEnd - 1]);
    const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Ending in E2 82, the lead needs 3 bytes and has 2, so both are dropped; E2 82 AC is complete
    // and stays.
    return continuations + 1 < needed ? leadEnd - 1 : text.size();
}

QString drawnText(std::string_view label, bool cut) {
    // Trimmed before decoding, or a character split by the byte limit would show as a replacement
    // character.
    QString text = QString::fromUtf8(label.data(), qsizetype(completeUtf8Length(label)));
    // Each replacement is one UTF-16 unit for one, so it can be done in place: a line feed, 0x0A,
    // becomes U+240A.
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar(kControlPictures + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(kDeletePicture);
    }
    if (cut) text += kEllipsis;
    return text;
}

} // namespace

JsonTreeModel::JsonTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

JsonTreeModel::~JsonTreeModel() = default;

void JsonTreeModel::setDocument(std::shared_ptr<const JsonDocument> document) {
    // The reset makes views drop their indexes, whose pointers would dangle once the blocks are
    // cleared.
    beginResetModel();
    m_nodeBlocks.clear();
    m_top = nullptr;
    // Holding the document keeps alive the values the nodes point to; a null one leaves m_top null
    // and the tree empty.
    m_document = std::move(document);
    if (m_document) {
        m_nodeBlocks.push_back(std::make_unique<Node[]>(1));
        m_top = &m_nodeBlocks.back()[0];
        m_top->value = &m_document->root();
    }
    endResetModel();
}

// Null stands for the invisible root above the top node, so callers test for it.
JsonTreeModel::Node* JsonTreeModel::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

// Counts without making any child nodes, so asking whether a node can be opened stays cheap.
std::size_t JsonTreeModel::childCount(const Node& node) const {
    return node.isMember ? 1 : node.value->memberCount();
}

// Makes all the children at once, so that the child at a row is found by plain indexing. Later
// calls return the same block, and adding blocks moves only their owning pointers, not the nodes.
JsonTreeModel::Node* JsonTreeModel::childrenOf(Node& node) const {
    if (node.children) return node.children;
    const std::size_t count = childCount(node);
    auto block = std::make_unique<Node[]>(count);
    for (std::size_t row = 0; row < count; ++row) {
        Node& child = block[row];
        child.parent = &node;
        child.row = row;
        if (node.isMember) {
            // A member node holds its container and its own row, which together lead to the
            // member's value.
            child.value = &node.value->memberValue(node.row);
        } else {
            child.value = node.value;
            child.isMember = true;
        }
    }
    // Taken before the move, which leaves `block` empty.
    node.children = block.get();
    m_nodeBlocks.push_back(std::move(block));
    return node.children;
}

QModelIndex JsonTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex() checks the row against rowCount(), so the indexing below stays within the block.
    if (!hasIndex(row, column, parent)) return {};
    Node* node = parent.isValid() ? &childrenOf(*nodeAt(parent))[row] : m_top;
    return createIndex(row, column, node);
}

QModelIndex JsonTreeModel::parent(const QModelIndex& child) const {
    const Node* node = nodeAt(child);
    if (!node || !node->parent) return {};
    // The parent's row was stored when it was made, so no search among its siblings is needed.
    return createIndex(int(node->parent->row), 0, node->parent);
}

int JsonTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const Node* node = nodeAt(parent);
    if (!node) return m_top ? 1 : 0;
    // Qt counts rows in int, so members past INT_MAX get no row.
    return int(std::min<std::size_t>(childCount(*node), INT_MAX));
}

int JsonTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool JsonTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

// A value's label is built only up to `limit`, while a member's is built whole and then cut. The
// cut may split a UTF-8 character.
std::string JsonTreeModel::label(const Node& node, std::size_t limit) const {
    if (!node.isMember) return valueNodeLabel(*node.value, limit);
    std::string label = memberNodeLabel(*node.value, node.row);
    if (label.size() > limit) label.resize(limit);
    return label;
}

QModelIndexList JsonTreeModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                     Qt::MatchFlags flags) const {
    const bool startsWith = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith;
    // Only a search by label start among siblings is done here, from the first bytes of each
    // label; the base class would fetch whole labels through data().
    if (role != Qt::DisplayRole || !startsWith || (flags & Qt::MatchRecursive) || !start.isValid())
        return QAbstractItemModel::match(start, role, value, hits, flags);
    const QString wanted = value.toString();
    // A label starts with `wanted` only if its first bytes do: at most four UTF-8 bytes a UTF-16 unit.
    const std::size_t enough = 4 * std::size_t(wanted.size()) + 4;
    const Qt::CaseSensitivity caseSensitivity =
        flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QModelIndex parentIndex = start.parent();
    const int rows = rowCount(parentIndex);
    QModelIndexList found;
    // Wrapping looks at each sibling once: from row 3 of 5, the first pass takes rows 3 and 4, the
    // second 0 to 2.
    const int passes = flags.testFlag(Qt::MatchWrap) ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int from = pass == 0 ? start.row() : 0;
        const int to = pass == 0 ? rows : start.row();
        // A `hits` of -1 asks for all matches.
        for (int row = from; row < to && (hits == -1 || found.size() < hits); ++row) {
            const QModelIndex candidate = index(row, start.column(), parentIndex);
            const std::string head = label(*nodeAt(candidate), enough);
            if (QString::fromUtf8(head.data(), qsizetype(head.size())).startsWith(wanted, caseSensitivity))
                found.append(candidate);
        }
    }
    return found;
}

QVariant JsonTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = nodeAt(index);
    if (!node) return {};
    // Builds the whole label, which for the top node covers the document, so painting uses
    // DrawnLabelRole.
    if (role == Qt::DisplayRole) return QString::fromStdString(label(*node, std::string::npos));
    if (role == DrawnLabelRole) {
        // One byte more than is drawn tells whether the label goes on.
        const std::string start = label(*node, limits::kJsonLabelDrawBytes + 1);
        const bool cut = start.size() > limits::kJsonLabelDrawBytes;
        // The extra byte is taken off again: with a limit of 4, a 5-byte label draws 4 bytes and
        // an ellipsis, a 4-byte one no ellipsis.
        return drawnText(std::string_view(start).substr(0, limits::kJsonLabelDrawBytes), cut);
    }
    return {};
}
