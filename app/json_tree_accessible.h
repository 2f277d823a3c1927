#pragma once

#include <QAccessibleWidget>

#include <unordered_map>

class JsonTreeControl;

// What screen readers see of the JSON tree: a tree whose children are the rows on screen, each a
// tree item named by its drawn label, with its level, selection and expanded state. Only the rows
// in view are offered, so a tree of millions of rows costs what a screenful does.
class JsonTreeAccessible : public QAccessibleWidget {
public:
    explicit JsonTreeAccessible(JsonTreeControl* tree);
    ~JsonTreeAccessible() override;

    // Registers the factory that gives every JsonTreeControl this interface.
    static void install();
    // Tells screen readers that the current row changed.
    static void announceCurrentRow(JsonTreeControl& tree);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    JsonTreeControl* tree() const;

    // One interface per place on screen, made when first asked for; each shows whatever row is there.
    mutable std::unordered_map<int, QAccessible::Id> m_rows;
};
