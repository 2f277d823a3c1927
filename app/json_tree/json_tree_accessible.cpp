/*
 * Presents the JSON tree to assistive technology through Qt's accessibility interfaces. Row
 * objects are kept by node path rather than by row number, because a number shifts when nodes
 * above it open or close; the path is turned into a row whenever one is asked for. Requests for a
 * row go through rowInterface, which prunes the cache and then reuses or registers an object. The
 * cache holds Qt's ids, and the destructor gives them back. Signals from the tree travel the other
 * way, into the two announce methods, which post events.
 */
#include "json_tree_accessible.h"

#include "accessible_events.h"
#include "json_tree_control.h"

#include <algorithm>
#include <climits>

namespace {

// Qt's table interface counts rows in int, so a row past INT_MAX is reported as INT_MAX instead of
// wrapping to a negative number.
int clampedRow(std::uint64_t row) {
    return int(std::min<std::uint64_t>(row, INT_MAX));
}

// The row that shows one node of one document; invalid once the tree shows another document or the
// node is hidden under a closed parent.
class JsonTreeRowAccessible : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    JsonTreeRowAccessible(JsonTreeControl* tree, JsonTreePath node)
        : m_tree(tree), m_document(tree->rows().document()), m_node(std::move(node)) {}

    bool isValid() const override {
        // The order matters: the path is looked up only after the document proved to be the one it
        // came from. Without the expired test, a row whose document is gone would match a tree
        // that shows none, since both pointers would be null.
        return m_tree && !m_document.expired() && m_tree->rows().document() == m_document.lock() &&
               m_tree->rows().isVisible(m_node);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_tree ? m_tree->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_tree); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QString text(QAccessible::Text type) const override {
        if (!isValid()) return {};
        if (type == QAccessible::Name) return m_tree->drawnLabel(m_node);
        if (type == QAccessible::Description)
            return QStringLiteral("level %1").arg(JsonTreeRows::depth(m_node) + 1);
        return {};
    }

    QRect rect() const override {
        if (!isValid()) return {};
        // A row scrolled out of view still gets a rectangle, which rowRect places just outside the
        // viewport's edge.
        const QRect local = m_tree->rowRect(row());
        return QRect(m_tree->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = state.focusable = true;
        const bool current = m_tree->currentNode() == m_node;
        state.selected = current;
        state.focused = current && m_tree->hasFocus();
        const std::uint64_t shown = row();
        // A partly shown last row counts as on screen: a viewport 105 pixels high with rows of 20
        // gives 105 / 20 + 1 = 6 rows from the top row on.
        state.offscreen =
            shown < m_tree->topRow() ||
            shown >= m_tree->topRow() +
                         std::uint64_t(m_tree->viewport()->height() / std::max(1, m_tree->rowHeight()) + 1);
        if (m_tree->rows().hasChildren(m_node)) {
            state.expandable = true;
            state.expanded = m_tree->isExpanded(m_node);
            state.collapsed = !state.expanded;
        }
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isValid() && m_tree->currentNode() == m_node; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    // The -1 of an invalid row is what lets indexOfChild turn it away.
    int rowIndex() const override { return isValid() ? clampedRow(row()) : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface: open or close, as the expand mark does.
    QStringList actionNames() const override {
        if (!isValid() || !m_tree->rows().hasChildren(m_node)) return {};
        return {toggleAction()};
    }
    void doAction(const QString& actionName) override {
        // actionNames is empty for an invalid row and for a node without children, so this one
        // test covers both.
        if (actionName != toggleAction() || actionNames().isEmpty()) return;
        const JsonTreePath node = m_node; // this row may be forgotten while the tree changes
        m_tree->setExpanded(node, !m_tree->isExpanded(node));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const JsonTreePath& node() const { return m_node; }

private:
    // Worked out anew on each call, as other nodes may have opened or closed since. Callers check
    // isValid first, because a hidden node has no row.
    std::uint64_t row() const { return m_tree->rows().rowOf(m_node); }

    QPointer<JsonTreeControl> m_tree;
    // Held weakly, so a row that a screen reader still knows does not keep a replaced document in
    // memory.
    std::weak_ptr<const JsonDocument> m_document;
    JsonTreePath m_node;
};

} // namespace

// The interface follows the tree's current row and opened nodes from when it is made: until a screen
// reader (or a test's tap) asks for it, nobody listens.
JsonTreeAccessible::JsonTreeAccessible(JsonTreeControl* tree) : QAccessibleWidget(tree, QAccessible::Tree) {
    QObject::connect(tree, &JsonTreeControl::currentNodeChanged, &m_follower,
                     [this] { announceCurrentRow(); });
    QObject::connect(tree, &JsonTreeControl::expandedChanged, &m_follower,
                     [this](const JsonTreePath& node) { announceExpanded(node); });
}

JsonTreeAccessible::~JsonTreeAccessible() {
    // The rows were registered with Qt, which keeps each one until it is deleted by id; they would
    // otherwise outlive the tree's interface.
    for (const auto& [node, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
}

JsonTreeControl* JsonTreeAccessible::tree() const {
    // The cast holds because the constructor accepts nothing but a JsonTreeControl as the widget.
    return static_cast<JsonTreeControl*>(widget());
}

void* JsonTreeAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast shifts the pointer to the table base. A plain `this` returned as void* would point
    // at the wrong base object.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void JsonTreeAccessible::prune(const JsonTreePath& wanted) const {
    const JsonTreeControl& view = *tree();
    // With 20 rows on screen, 4 * (20 + 1) = 84 rows may pile up before any is dropped, so most
    // requests skip the sweep below.
    const std::size_t kept = std::size_t(4 * (childCount() + 1));
    const bool sameDocument = !m_document.expired() && m_document.lock() == view.rows().document();
    if (sameDocument && m_rows.size() <= kept) return;
    m_document = view.rows().document();
    std::erase_if(m_rows, [&](const auto& entry) {
        QAccessibleInterface* row = QAccessible::accessibleInterface(entry.second);
        // After a change of document every row goes, since the same path would name a different
        // node there. Otherwise the wanted row stays because the caller is about to return it, and
        // the current one because it may be off screen and still be read.
        const bool keep =
            sameDocument && row->isValid() &&
            (entry.first == wanted || view.currentNode() == entry.first || !row->state().offscreen);
        if (!keep) QAccessible::deleteAccessibleInterface(entry.second);
        return !keep;
    });
}

QAccessibleInterface* JsonTreeAccessible::rowInterface(const JsonTreePath& node) const {
    // Pruning comes before the search because it erases entries, which would invalidate an
    // iterator already found. It also keeps the linear search short.
    prune(node);
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& entry) { return entry.first == node; });
    if (found != m_rows.end()) return QAccessible::accessibleInterface(found->second);
    // Registering hands the new object to Qt, so only its id is stored and it must be released
    // through deleteAccessibleInterface.
    m_rows.emplace_back(node,
                        QAccessible::registerAccessibleInterface(new JsonTreeRowAccessible(tree(), node)));
    return QAccessible::accessibleInterface(m_rows.back().second);
}

int JsonTreeAccessible::childCount() const {
    const JsonTreeControl& view = *tree();
    // The inner min keeps the unsigned subtraction from wrapping if the top row lies past the end.
    // The height is then rounded up to count a partly shown row: (105 + 19) / 20 = 6.
    const std::uint64_t below = view.rowCount() - std::min(view.rowCount(), view.topRow());
    const int onScreen = (view.viewport()->height() + view.rowHeight() - 1) / view.rowHeight();
    return int(std::min<std::uint64_t>(below, std::uint64_t(onScreen)));
}

QAccessibleInterface* JsonTreeAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Children count from the top row on screen: with top row 50, child 2 is row 52.
    return rowInterface(tree()->rows().nodeAt(tree()->topRow() + std::uint64_t(index)));
}

int JsonTreeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const QAccessibleTableCellInterface* cell =
        child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (!cell || child->parent() != this || cell->rowIndex() < 0) return -1;
    // Signed arithmetic, so a row above the top one gives a negative index and is refused rather
    // than wrapping to a huge one.
    const auto index = qint64(cell->rowIndex()) - qint64(tree()->topRow());
    return index >= 0 && index < childCount() ? int(index) : -1;
}

QAccessibleInterface* JsonTreeAccessible::childAt(int x, int y) const {
    const JsonTreeControl& view = *tree();
    // Qt asks in screen coordinates. A point above the viewport or below the last row has no row
    // and gives null.
    const std::optional<std::uint64_t> row = view.rowAt(view.viewport()->mapFromGlobal(QPoint(x, y)));
    return row ? rowInterface(view.rows().nodeAt(*row)) : nullptr;
}

QAccessibleInterface* JsonTreeAccessible::focusChild() const {
    const JsonTreeControl& view = *tree();
    return view.currentNode() ? rowInterface(*view.currentNode()) : nullptr;
}

QAccessibleInterface* JsonTreeAccessible::cellAt(int row, int column) const {
    // Unlike in child, `row` counts from the first row of the whole tree, so a row that is
    // scrolled away gets an object too.
    if (row < 0 || column != 0 || std::uint64_t(row) >= tree()->rowCount()) return nullptr;
    return rowInterface(tree()->rows().nodeAt(std::uint64_t(row)));
}

int JsonTreeAccessible::rowCount() const {
    return clampedRow(tree()->rowCount());
}

int JsonTreeAccessible::selectedCellCount() const {
    // The tree has no selection apart from its current row, so the answers about selection all
    // come from currentNode and hold one row or none.
    return tree()->currentNode() ? 1 : 0;
}

QList<QAccessibleInterface*> JsonTreeAccessible::selectedCells() const {
    if (!tree()->currentNode()) return {};
    return {rowInterface(*tree()->currentNode())};
}

int JsonTreeAccessible::selectedRowCount() const {
    return selectedCellCount();
}

QList<int> JsonTreeAccessible::selectedRows() const {
    if (!tree()->currentNode()) return {};
    return {clampedRow(tree()->rows().rowOf(*tree()->currentNode()))};
}

bool JsonTreeAccessible::isRowSelected(int row) const {
    const QList<int> selected = selectedRows();
    return !selected.isEmpty() && selected.front() == row;
}

bool JsonTreeAccessible::selectRow(int row) {
    if (row < 0 || std::uint64_t(row) >= tree()->rowCount()) return false;
    // This also scrolls to the row and emits currentNodeChanged, which leads back to
    // announceCurrentRow.
    tree()->setCurrentNode(tree()->rows().nodeAt(std::uint64_t(row)));
    return true;
}

void JsonTreeAccessible::announceCurrentRow() {
    // Without the focus test, a change made while the user works in another widget would be
    // announced as the focus moving here.
    if (!accessibleEvents::wanted() || !tree()->hasFocus()) return;
    QAccessibleInterface* row = focusChild();
    if (!row) return;
    QAccessibleEvent focus(row, QAccessible::Focus);
    accessibleEvents::post(focus);
}

void JsonTreeAccessible::announceExpanded(const JsonTreePath& node) {
    if (!accessibleEvents::wanted()) return;
    QAccessible::State changes;
    // The state in this event marks which flags changed, not their new values. Both are set
    // because they flip together; a reader gets the values from the row's state().
    changes.expanded = changes.collapsed = true;
    QAccessibleStateChangeEvent changed(rowInterface(node), changes);
    accessibleEvents::post(changed);
}
