#pragma once

#include "advance_cache.h"
#include "row_text.h"

#include <QString>

#include <vector>

class RawTextDocument;

// Word wrap, done only where asked. A row is known by the offset it starts at; every question walks
// forward from the start of a wrap segment (see kWrapSegmentBytes), so no answer costs more than one
// segment, and nothing is cached that an edit would have to fix.
//
// Rows break after a space or tab, else before the first character that does not fit; a space that
// overflows stays at the end of its row; a row holds at least one character.
class RowLayout {
public:
    explicit RowLayout(const RawTextDocument& document) : m_document(document) {}

    void setFont(const QFont& font) { m_advances = AdvanceCache(font); }
    void setWidth(qreal width) { m_width = width; }
    qreal width() const { return m_width; }
    const AdvanceCache& advances() const { return m_advances; }

    // Start of the row that shows a caret at `pos`: a caret between two rows of a line belongs to the
    // lower one, a caret at the end of a line to its last row.
    qint64 rowStartAt(qint64 pos) const;
    // Where the row starting at `rowStart` ends: the next row's start, or the end of the line.
    qint64 rowEnd(qint64 rowStart) const;
    // The neighbouring rows, or -1 at either end of the text.
    qint64 nextRowStart(qint64 rowStart) const;
    qint64 previousRowStart(qint64 rowStart) const;
    RowText rowText(qint64 rowStart) const;

private:
    struct Segment {
        qint64 start;
        qint64 end;
    };
    Segment segmentAround(qint64 lineStart, qint64 lineEnd, qint64 pos) const;
    qint64 segmentBoundary(qint64 lineStart, qint64 lineEnd, qint64 index) const;
    qint64 breakRow(qint64 rowStart, qint64 limit) const;

    const RawTextDocument& m_document;
    AdvanceCache m_advances;
    qreal m_width = 100;
};
