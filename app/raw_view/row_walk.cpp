/*
 * Finds rows by asking the layout for one neighbouring row start at a time, so the cost grows with
 * the rows crossed.
 */
#include "row_walk.h"

RowStep stepRows(const RowLayout& layout, qint64 rowStart, qint64 rows) {
    RowStep step{rowStart, 0};
    while (step.taken < (rows < 0 ? -rows : rows)) {
        const qint64 next = rows > 0 ? layout.nextRowStart(step.row) : layout.previousRowStart(step.row);
        // A negative start means no further row that way; step.row keeps the last one reached.
        if (next < 0) break;
        step.row = next;
        ++step.taken;
    }
    return step;
}

qint64 rowsBetween(const RowLayout& layout, qint64 from, qint64 to) {
    if (to < from) return -rowsBetween(layout, to, from);
    qint64 rows = 0;
    for (const qint64 row : rowsFrom(layout, from)) {
        // With rows at 0, 10 and 20, from 0 to 20 counts the rows at 0 and 10, giving 2.
        if (row >= to) break;
        ++rows;
    }
    return rows;
}
