#pragma once

#include "caret_stops.h"
#include "raw_text_document.h"
#include "row_text.h"

#include <QFont>

#include <unordered_map>
#include <vector>

#include <QTextLayout>

class RowLayout;

// A row laid out as it is drawn: `layout` holds it with the rows beside it in its line, as many as its
// directions depend on, so its ends break and its directions resolve as in the whole paragraph (a caret
// at a row's start shows as in Qt's editors); only the row's own line shows, those before lie far above.
struct ShownRow {
    // Lays out the row starting at `rowStart`, with `inserted` (an input method's pre-edit text) in its
    // text at position `insertedAt`.
    ShownRow(const RowLayout& rows, qint64 rowStart, const QString& inserted = {}, qint64 insertedAt = 0);

    RowText row;
    // Where the row's text starts in the layout's text.
    int first = 0;
    QTextLayout layout;
    int lineIndex = 0;

    // The row's line, at y 0.
    QTextLine line() const { return layout.lineAt(lineIndex); }
    qreal cursorToX(int index) const { return line().cursorToX(first + index); }
    int xToCursor(qreal x) const;
};

// Word wrap, done only where asked, as Qt's editors wrap: rows break at line-break opportunities (or, in
// a run with none, between grapheme clusters) and are filled to the width of the text as QTextLayout
// shapes it, in the base direction of the line, which every row of the line shares. A row is known by the
// offset it starts at; a line longer than a wrap segment (kWrapSegmentBytes) wraps segment by segment,
// so no answer walks more than one segment.
//
// The row starts found are kept per segment as far as they were walked, so the many questions of a paint
// or a keystroke lay each row out once; an edit keeps what lies before it and shifts what lies after it
// in other lines.
class RowLayout {
public:
    explicit RowLayout(const RawTextDocument& document);

    void setFont(const QFont& font);
    void setWidth(qreal width);
    qreal width() const { return m_width; }
    const QFont& font() const { return m_font; }
    qreal lineSpacing() const { return m_lineSpacing; }
    qreal averageWidth() const { return m_averageWidth; }
    // To be told of every change of the text: setBody as forget(), edits as their change.
    void forget() {
        m_walked.clear();
        m_rightToLeftSegments.clear();
    }
    void textChanged(const RawTextDocument::Change& change);

    // Start of the row that shows a caret at `pos`: a caret between two rows of a line belongs to the
    // lower one, a caret at the end of a line to its last row.
    qint64 rowStartAt(qint64 pos) const;
    // Where the row starting at `rowStart` ends: the next row's start, or the end of the line.
    qint64 rowEnd(qint64 rowStart) const;
    // The neighbouring rows, or -1 at either end of the text.
    qint64 nextRowStart(qint64 rowStart) const;
    qint64 previousRowStart(qint64 rowStart) const;
    Qt::LayoutDirection direction(qint64 pos) const { return m_stops.lineDirection(m_document.lineOf(pos)); }

private:
    friend struct ShownRow;
    void layOut(ShownRow& shown, qint64 rowStart, const QString& inserted, qint64 insertedAt) const;
    struct Segment {
        qint64 start;
        qint64 end;
    };
    // The row starts of one segment, from its start, as far as they have been walked.
    struct WalkedSegment {
        qint64 end = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        std::vector<qint64> rows;
        bool complete = false;
    };
    Segment segmentAround(qint64 lineStart, qint64 lineEnd, qint64 pos) const;
    Segment segmentOf(qint64 pos) const;
    qint64 segmentBoundary(qint64 lineStart, qint64 lineEnd, qint64 index) const;
    // Whether the segment holds a character at or above the Hebrew block (kept until the text changes).
    bool segmentHasRightToLeft(const Segment& segment) const;
    // Whether such a character may lie in the rows a row's directions are looked for in before it: in its
    // segment or the kContextRows segments before it in its line.
    bool rightToLeftBefore(qint64 rowStart) const;
    // The segment's rows, walked at least past `pos` (or to its end).
    const WalkedSegment& walk(const Segment& segment, qint64 pos) const;
    // Adds the starts of the rows after the last in `rows`, as far as one layout window reaching past `pos`
    // shows them; returns true once the rows reach `limit`, the segment's end.
    bool walkFurther(std::vector<qint64>& rows, qint64 limit, qint64 pos,
                     Qt::LayoutDirection direction) const;

    const RawTextDocument& m_document;
    CaretStops m_stops;
    QFont m_font;
    qreal m_lineSpacing = 1;
    qreal m_averageWidth = 1;
    qreal m_tabStop = 8;
    qreal m_widestAscii = 1;
    qreal m_width = 100;
    mutable std::unordered_map<qint64, WalkedSegment> m_walked;
    mutable std::unordered_map<qint64, bool> m_rightToLeftSegments;
};
