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

// Only the placeholder row shown while nothing was appended is filled in place: a row the program
// appended, even an empty one, is never overwritten.
void KeyValueGrid::appendRow(const QString& key, const QString& value) {
    const int row = m_appendedRows == 0 ? 0 : rowCount();
    if (row == rowCount()) insertRow(row);
    setRow(row, key, value);
    ++m_appendedRows;
}

void KeyValueGrid::clearRows() {
    setRowCount(1);
    setRow(0, {}, {});
    m_appendedRows = 0;
}

void KeyValueGrid::setRow(int row, const QString& key, const QString& value) {
    auto* keyCell = new QTableWidgetItem(key);
    keyCell->setFlags(keyCell->flags() & ~Qt::ItemIsEditable);
    setItem(row, 0, keyCell);
    setItem(row, 1, new QTableWidgetItem(value));
}
