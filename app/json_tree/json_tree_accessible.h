#pragma once

#include "json/json_tree_rows.h"

#include <QAccessibleWidget>

#include <memory>
#include <utility>
#include <vector>

class JsonTreeControl;

// What screen readers see of the JSON tree: a tree and a one-column table of all its rows, whose
// children are the rows on screen. Each row is an object of its own, made when first asked for and
// kept while it is on screen or current, so a scrolled tree never reads a row under another's label;
// a row offers its label, level, selection, expanded state and a toggle action that opens or closes it.
class JsonTreeAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit JsonTreeAccessible(JsonTreeControl* tree);
    ~JsonTreeAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface: one column, a row per row shown by the tree.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    JsonTreeControl* tree() const;
    // Tells screen readers that the current row changed.
    void announceCurrentRow();
    // Tells screen readers that `node` opened or closed.
    void announceExpanded(const JsonTreePath& node);
    // The interface of the row showing `node`, made when first asked for.
    QAccessibleInterface* rowInterface(const JsonTreePath& node) const;
    // Forgets rows of another document, and rows neither on screen, current nor `wanted` once there are
    // many.
    void prune(const JsonTreePath& wanted) const;

    mutable std::weak_ptr<const JsonDocument> m_document;
    mutable std::vector<std::pair<JsonTreePath, QAccessible::Id>> m_rows;
    // The receiver of the tree's signals: its connections end with the interface.
    QObject m_follower;
};
