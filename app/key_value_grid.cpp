#include "key_value_grid.h"

#include <QHeaderView>

namespace {
constexpr int kKeyColumnWidth = 64;
}

KeyValueGrid::KeyValueGrid(QWidget* parent) : QTableWidget(1, 2, parent) {
    setHorizontalHeaderLabels({"Key", "Value"});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, kKeyColumnWidth);
    setTabKeyNavigation(false); // Tab leaves the grid instead of walking its cells
    setRow(0, {}, {});
}

// An empty last row, the one shown before anything was appended or an appended empty pair, is
// filled by the next row instead of staying above it.
void KeyValueGrid::appendRow(const QString& key, const QString& value) {
    int row = rowCount() - 1;
    if (!isEmptyRow(row)) insertRow(++row);
    setRow(row, key, value);
}

void KeyValueGrid::clearRows() {
    setRowCount(1);
    setRow(0, {}, {});
}

bool KeyValueGrid::isEmptyRow(int row) const {
    return item(row, 0)->text().isEmpty() && item(row, 1)->text().isEmpty();
}

void KeyValueGrid::setRow(int row, const QString& key, const QString& value) {
    auto* keyCell = new QTableWidgetItem(key);
    keyCell->setFlags(keyCell->flags() & ~Qt::ItemIsEditable);
    setItem(row, 0, keyCell);
    setItem(row, 1, new QTableWidgetItem(value));
}
