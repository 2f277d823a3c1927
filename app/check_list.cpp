/*
 * A list widget whose row numbers serve as line indexes, so removing a line moves the later ones
 * up by one.
 */
#include "check_list.h"

CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CheckList::appendLine(const QString& text) {
    // Passing the list as parent appends the item and gives the list ownership.
    auto* line = new QListWidgetItem(text, this);
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    line->setCheckState(Qt::Unchecked);
}

void CheckList::removeLine(int index) {
    // takeItem hands ownership back, so the item is deleted here; an index out of range yields
    // null, which delete ignores.
    delete takeItem(index);
}

void CheckList::clearLines() {
    clear();
}

std::optional<int> CheckList::selectedIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return row(selected.first());
}

TickStates CheckList::tickStates() const {
    TickStates ticks(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        ticks[static_cast<std::size_t>(i)] = item(i)->checkState() == Qt::Checked;
    return ticks;
}
