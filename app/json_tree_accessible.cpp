/*
 * Shows assistive tools the rows in view, by place on screen and not by node. The tree's interface
 * hands out one child per place, kept under its index, and a child works out its row from the
 * tree's top row each time it is asked. Scrolling or opening a node thus changes what a child
 * reports while the kept children stay as they are. install() registers the factory through which
 * Qt gets the tree's interface, and announceCurrentRow() goes through that interface to the
 * current row's child.
 */
#include "json_tree_accessible.h"

#include "json_tree_control.h"

namespace {

// The class name is what makes the static_cast below valid; null leaves the object to Qt's other
// factories.
QAccessibleInterface* createJsonTreeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("JsonTreeControl") && object && object->isWidgetType())
        return new JsonTreeAccessible(static_cast<JsonTreeControl*>(object));
    return nullptr;
}

// The row at place `place` of the tree's screen (0 is the top row in view).
class JsonTreeRowAccessible : public QAccessibleInterface {
public:
    JsonTreeRowAccessible(JsonTreeControl* tree, int place) : m_tree(tree), m_place(place) {}

    // The pointer is tested first because row() reads the tree. A kept child turns invalid when
    // the tree gets shorter: with top row 0 and 5 rows, place 4 is valid and place 5 is not.
    bool isValid() const override { return m_tree && row() < m_tree->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_tree->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_tree); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text type) const override {
        if (!isValid()) return {};
        const JsonTreePath node = m_tree->rows().nodeAt(row());
        if (type == QAccessible::Name) return m_tree->drawnLabel(node);
        if (type == QAccessible::Description)
            return QStringLiteral("level %1").arg(JsonTreeRows::depth(node) + 1);
        return {};
    }

    // Screen readers want screen coordinates and rowRect() gives the viewport's, so the corner is
    // mapped and the size kept.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = m_tree->rowRect(row());
        return QRect(m_tree->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const JsonTreePath node = m_tree->rows().nodeAt(row());
        state.selectable = state.focusable = true;
        // With no current node the empty optional equals no node, so the row is not selected.
        const bool current = m_tree->currentNode() == node;
        state.selected = current;
        state.focused = current && m_tree->hasFocus();
        if (m_tree->rows().hasChildren(node)) {
            state.expandable = true;
            state.expanded = m_tree->isExpanded(node);
            // Set only for nodes with children: a leaf is neither expanded nor collapsed.
            state.collapsed = !state.expanded;
        }
        return state;
    }

private:
    std::uint64_t row() const { return m_tree->topRow() + std::uint64_t(m_place); }

    QPointer<JsonTreeControl> m_tree;
    int m_place;
};

} // namespace

JsonTreeAccessible::JsonTreeAccessible(JsonTreeControl* tree) : QAccessibleWidget(tree, QAccessible::Tree) {}

JsonTreeAccessible::~JsonTreeAccessible() {
    // Registering handed these interfaces to Qt, so they are deleted by id and not with delete.
    for (const auto& [place, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
}

void JsonTreeAccessible::install() {
    // A static local is initialized once, so calling install() again adds no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(createJsonTreeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

JsonTreeControl* JsonTreeAccessible::tree() const {
    return static_cast<JsonTreeControl*>(widget());
}

int JsonTreeAccessible::childCount() const {
    const JsonTreeControl& view = *tree();
    // The min keeps the unsigned subtraction from wrapping if the top row lies past the end.
    const std::uint64_t below = view.rowCount() - std::min(view.rowCount(), view.topRow());
    // Rounded up so that a partly visible last row counts: 100 pixels at 18 a row give 117 / 18 =
    // 6.
    const int onScreen = (view.viewport()->height() + view.rowHeight() - 1) / view.rowHeight();
    return int(std::min<std::uint64_t>(below, std::uint64_t(onScreen)));
}

QAccessibleInterface* JsonTreeAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto found = m_rows.find(index);
    if (found == m_rows.end())
        found =
            m_rows
                .emplace(index,
                         QAccessible::registerAccessibleInterface(new JsonTreeRowAccessible(tree(), index)))
                .first;
    return QAccessible::accessibleInterface(found->second);
}

// A kept child whose place is now past the last row in view is no longer a child, hence -1.
int JsonTreeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (const auto& [place, id] : m_rows) {
        if (QAccessible::accessibleInterface(id) == child) return place < childCount() ? place : -1;
    }
    return -1;
}

QAccessibleInterface* JsonTreeAccessible::childAt(int x, int y) const {
    const JsonTreeControl& view = *tree();
    const std::optional<std::uint64_t> row = view.rowAt(view.viewport()->mapFromGlobal(QPoint(x, y)));
    // Rows become places by taking off the top row: row 42 under top row 40 is child 2.
    return row ? child(int(*row - view.topRow())) : nullptr;
}

QAccessibleInterface* JsonTreeAccessible::focusChild() const {
    const JsonTreeControl& view = *tree();
    if (!view.currentNode()) return nullptr;
    const std::uint64_t row = view.rows().rowOf(*view.currentNode());
    // A current row above the view gives null; one below it gets a place that child() refuses. The
    // clamp keeps a far row's distance from overflowing int.
    return row >= view.topRow() ? child(int(std::min<std::uint64_t>(row - view.topRow(), INT_MAX))) : nullptr;
}

// Call this once the current row has been scrolled into view: focusChild() finds only rows on
// screen, and for others nothing is announced.
void JsonTreeAccessible::announceCurrentRow(JsonTreeControl& tree) {
    if (!QAccessible::isActive() || !tree.hasFocus()) return;
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&tree)->focusChild();
    if (!row) return;
    QAccessibleEvent focus(row, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
