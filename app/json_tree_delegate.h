#pragma once

#include <QStyledItemDelegate>

// Draws the JSON tree's labels from their start only (JsonTreeModel::DrawnLabelRole). Qt lays out
// and shapes the whole text it is handed on every paint, about a second per megabyte, and the
// root's label holds the whole document.
class JsonTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
