#pragma once

#include <QAbstractItemModel>

#include <memory>
#include <vector>

class JsonDocument;
class JsonValue;

// The JSON tree of a document for a QTreeView, made as the view asks for it: a node's children
// when the view first asks for them (on expand), a label each time it is asked for. What the
// view can reach is exactly the full tree: the root's value node at the top; under the value node
// of an array or object one member node per member (labelled with its index or key) whose only
// child is the value node of the member's value. The model keeps its document alive.
class JsonTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JsonTreeModel)
public:
    enum Role {
        // The start of the label as it is drawn: at most limits::kJsonLabelDrawBytes of it, cut
        // at a character, "…" after a cut, control characters shown as their picture symbols.
        // Qt::DisplayRole gives the whole label, however long.
        DrawnLabelRole = Qt::UserRole + 1,
    };

    explicit JsonTreeModel(QObject* parent = nullptr);
    ~JsonTreeModel() override;

    // Replaces the tree with that of `document` (an empty tree for null).
    void setDocument(std::shared_ptr<const JsonDocument> document);
    const std::shared_ptr<const JsonDocument>& document() const { return m_document; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Typing in the tree searches sibling labels by their start: that start is all it builds,
    // so a search never makes the whole text of a huge document.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    struct Node;

    Node* nodeAt(const QModelIndex& index) const;
    Node* childrenOf(Node& node) const;
    std::size_t childCount(const Node& node) const;
    std::string label(const Node& node, std::size_t limit) const;

    std::shared_ptr<const JsonDocument> m_document;
    // Every node made so far, in blocks of siblings; freed block by block, so a deep tree needs no
    // recursion to go away.
    mutable std::vector<std::unique_ptr<Node[]>> m_nodeBlocks;
    Node* m_top = nullptr; // the root's value node
};
