/*
 * Checks the two-column key/value grid through its table interface, using the same calls the
 * window would. rowsOf flattens the grid into key/value pairs, so a test compares the complete
 * contents, row count included, with one literal. The tests that measure columns resize and show
 * the grid first, because the widths depend on a laid-out viewport; the tests of contents alone
 * leave it hidden.
 */
#include "key_value_grid.h"

#include "qt_printers.h"

#include <QHeaderView>

#include <gtest/gtest.h>

namespace {
using Rows = std::vector<std::pair<QString, QString>>;

Rows rowsOf(const KeyValueGrid& grid) {
    Rows rows;
    // Both cells of every row must hold an item, the empty row included, as the item pointers are
    // used directly.
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.emplace_back(grid.item(r, 0)->text(), grid.item(r, 1)->text());
    return rows;
}
} // namespace

TEST(KeyValueGrid, StartsWithTitlesAndOneEmptyRow) {
    KeyValueGrid grid(nullptr);
    grid.resize(512, 192);
    grid.show();
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Key");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Value");
    EXPECT_FALSE(grid.verticalHeader()->isVisible()) << "no row-header column";
    EXPECT_EQ(rowsOf(grid), (Rows{{"", ""}}));
    EXPECT_EQ(grid.columnWidth(0), 64);
    // Measured against the viewport rather than 512, since the frame and a scroll bar take their
    // share of the width.
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width()) << "values fill the rest";
}

TEST(KeyValueGrid, AppendedRowsFillThePlaceholderRowThenFollowInOrder) {
    KeyValueGrid grid(nullptr);
    const struct {
        const char* name;
        QString key, value;
        Rows rows;
    } steps[] = {
        {"first row fills the placeholder row", "Date", " Mon", {{"Date", " Mon"}}},
        {"an empty pair is a row of its own", "", "", {{"Date", " Mon"}, {"", ""}}},
        {"which the next row follows", "Server", " x", {{"Date", " Mon"}, {"", ""}, {"Server", " x"}}},
        {"an empty key with a value", "", " v", {{"Date", " Mon"}, {"", ""}, {"Server", " x"}, {"", " v"}}},
    };
    // The steps build on one grid without clearing, so each expected list is the previous one plus
    // the new row, and their order matters.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        grid.appendRow(step.key, step.value);
        EXPECT_EQ(rowsOf(grid), step.rows);
    }
    grid.clearRows();
    EXPECT_EQ(rowsOf(grid), (Rows{{"", ""}}));
    // Clearing brings the placeholder back. An appended empty pair must use it up, so that "A"
    // goes to the second row instead of overwriting the first.
    grid.appendRow("", "");
    grid.appendRow("A", "1");
    EXPECT_EQ(rowsOf(grid), (Rows{{"", ""}, {"A", "1"}})) << "an empty first row is kept too";
}

TEST(KeyValueGrid, AKeyTooWideIsCutOnOneLineWithTheWholeKeyInItsTooltip) {
    KeyValueGrid grid(nullptr);
    grid.resize(512, 192);
    grid.show();
    const QString longKey = "Access-Control-Allow-Credentials";
    grid.appendRow("Age", " 1");
    grid.appendRow(longKey, " true");
    EXPECT_FALSE(grid.wordWrap());
    EXPECT_EQ(grid.textElideMode(), Qt::ElideRight);
    EXPECT_EQ(grid.columnWidth(0), 64) << "the key column keeps its width";
    EXPECT_EQ(grid.rowHeight(1), grid.rowHeight(0)) << "one line per row";
    EXPECT_EQ(grid.item(1, 0)->data(Qt::ToolTipRole).toString(), longKey);
    EXPECT_FALSE(grid.item(0, 0)->data(Qt::ToolTipRole).isValid()) << "a key that fits needs no tooltip";
    // Resizing alone must drop the tooltip; no row is added or changed here.
    grid.setColumnWidth(0, 400);
    EXPECT_FALSE(grid.item(1, 0)->data(Qt::ToolTipRole).isValid()) << "widened by the user, it fits";
}

TEST(KeyValueGrid, KeysAreReadOnlyValuesEditable) {
    KeyValueGrid grid(nullptr);
    grid.appendRow("Date", " Mon");
    EXPECT_FALSE(grid.item(0, 0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(grid.item(0, 1)->flags().testFlag(Qt::ItemIsEditable));
}
