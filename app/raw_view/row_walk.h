#pragma once

#include "row_layout.h"

#include <iterator>

// Walks the rows of a RowLayout, so that no caller steps through them by hand.

// Where stepping `rows` rows on (back, when negative) from the row starting at `rowStart` leads: the row
// reached, and how many rows were stepped, fewer than asked where the text's first or last row came first.
struct RowStep {
    qint64 row;
    qint64 taken;
};
RowStep stepRows(const RowLayout& layout, qint64 rowStart, qint64 rows);

// How many rows on the row starting at `to` is from the one starting at `from` (negative when it comes
// before it).
qint64 rowsBetween(const RowLayout& layout, qint64 from, qint64 to);

// Rows one after another, on towards the text's last or back towards its first, from a given row:
//   for (const qint64 row : rowsFrom(layout, start)) ...
class RowWalk {
public:
    class Iterator {
    public:
        Iterator(const RowLayout& layout, qint64 row, bool on) : m_layout(&layout), m_row(row), m_on(on) {}
        qint64 operator*() const { return m_row; }
        Iterator& operator++() {
            m_row = m_on ? m_layout->nextRowStart(m_row) : m_layout->previousRowStart(m_row);
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_row < 0; }

    private:
        const RowLayout* m_layout;
        qint64 m_row;
        bool m_on;
    };

    RowWalk(const RowLayout& layout, qint64 first, bool on) : m_layout(layout), m_first(first), m_on(on) {}
    Iterator begin() const { return {m_layout, m_first, m_on}; }
    std::default_sentinel_t end() const { return {}; }

private:
    const RowLayout& m_layout;
    qint64 m_first;
    bool m_on;
};

// The row starting at `rowStart` and every row after it.
inline RowWalk rowsFrom(const RowLayout& layout, qint64 rowStart) {
    return {layout, rowStart, true};
}

// The rows before the one starting at `rowStart`, nearest first.
inline RowWalk rowsBefore(const RowLayout& layout, qint64 rowStart) {
    return {layout, layout.previousRowStart(rowStart), false};
}
