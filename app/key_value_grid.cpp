#include "key_value_grid.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>

namespace {
constexpr int kKeyColumnWidth = 64;

// A read-only key whose tooltip is the whole key when the column is too narrow to show it.
class KeyCell : public QTableWidgetItem {
public:
    explicit KeyCell(const QString& key) : QTableWidgetItem(key) { setFlags(flags() & ~Qt::ItemIsEditable); }

    QVariant data(int role) const override {
        if (role != Qt::ToolTipRole) return QTableWidgetItem::data(role);
        const QTableWidget* grid = tableWidget();
        return grid && !fits(*grid, text()) ? QVariant(text()) : QVariant();
    }

private:
    // The item view draws a cell's text inside a margin on each side.
    static bool fits(const QTableWidget& grid, const QString& key) {
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        return grid.fontMetrics().horizontalAdvance(key) + 2 * margin <= grid.columnWidth(0);
    }
};
} // namespace

KeyValueGrid::KeyValueGrid(QWidget* parent) : QTableWidget(1, 2, parent) {
    setHorizontalHeaderLabels({"Key", "Value"});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, kKeyColumnWidth);
    setWordWrap(false);         // a long key is cut with "…" instead of wrapping into a second line
    setTabKeyNavigation(false); // Tab leaves the grid instead of walking its cells
    setRow(0, {}, {});
}

void KeyValueGrid::appendRow(const QString& key, const QString& value) {
    int row = 0;
    if (!m_placeholderShown) {
        row = rowCount();
        insertRow(row);
    }
    m_placeholderShown = false;
    setRow(row, key, value);
}

void KeyValueGrid::appendRows(int count, const std::function<std::pair<QString, QString>(int)>& rowAt) {
    if (count <= 0) return;
    const int first = m_placeholderShown ? 0 : rowCount();
    m_placeholderShown = false;
    setRowCount(first + count);
    {
        // One change notice for all the cells instead of one per cell.
        const QSignalBlocker quiet(model());
        for (int i = 0; i < count; ++i) {
            const auto [key, value] = rowAt(i);
            setRow(first + i, key, value);
        }
    }
    emit model()->dataChanged(model()->index(first, 0), model()->index(first + count - 1, 1));
}

void KeyValueGrid::clearRows() {
    setRowCount(1);
    setRow(0, {}, {});
    m_placeholderShown = true;
}

void KeyValueGrid::setRow(int row, const QString& key, const QString& value) {
    setItem(row, 0, new KeyCell(key));
    setItem(row, 1, new QTableWidgetItem(value));
}
