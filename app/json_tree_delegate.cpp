#include "json_tree_delegate.h"

#include "json_tree_model.h"

// The base class would fetch Qt::DisplayRole, the whole label; the model has no other roles to show.
void JsonTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    option->index = index;
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->text = index.data(JsonTreeModel::DrawnLabelRole).toString();
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}
