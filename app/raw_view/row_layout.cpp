#include "row_layout.h"

#include "raw_text_document.h"
#include "raw_view_limits.h"
#include "shown_char.h"
#include "utf8.h"

#include <algorithm>

using rawViewLimits::kWrapSegmentBytes;

namespace {

// Rows are read from the text in windows that start at this size and double while a row goes on.
constexpr qint64 kFirstWindowBytes = 1024;

struct Character {
    char32_t codePoint;
    int length;
};

Character characterAt(const QByteArray& bytes, qint64 index) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + index;
    const int length = utf8::wellFormedLength(p, bytes.size() - index);
    if (length == 0) return {kReplacementCharacter, 1};
    return {utf8::decodeWellFormed(p, length), length};
}

} // namespace

qint64 RowLayout::segmentBoundary(qint64 lineStart, qint64 lineEnd, qint64 index) const {
    qint64 boundary = lineStart + index * kWrapSegmentBytes;
    if (index == 0 || boundary >= lineEnd) return std::min(boundary, lineEnd);
    // Move off the continuation bytes of a character; a run of more than three is no character.
    for (int step = 0; step < 3 && boundary < lineEnd && utf8::isContinuationByte(m_document.at(boundary));
         ++step)
        ++boundary;
    return boundary;
}

RowLayout::Segment RowLayout::segmentAround(qint64 lineStart, qint64 lineEnd, qint64 pos) const {
    qint64 index = (pos - lineStart) / kWrapSegmentBytes;
    const qint64 boundary = segmentBoundary(lineStart, lineEnd, index);
    if (index > 0 && (boundary > pos || boundary == lineEnd)) --index;
    return {segmentBoundary(lineStart, lineEnd, index), segmentBoundary(lineStart, lineEnd, index + 1)};
}

qint64 RowLayout::breakRow(qint64 rowStart, qint64 limit) const {
    qint64 windowSize = std::min(kFirstWindowBytes, limit - rowStart);
    QByteArray window = m_document.bytes(rowStart, rowStart + windowSize);
    qreal x = 0;
    qint64 lastBreak = 0;
    qint64 i = 0;
    while (true) {
        // Keep a whole character in the window unless the segment ends first.
        if (window.size() - i < 4 && rowStart + window.size() < limit) {
            windowSize = std::min(windowSize * 2, limit - rowStart);
            window = m_document.bytes(rowStart, rowStart + windowSize);
        }
        if (i >= window.size()) return limit;
        const Character character = characterAt(window, i);
        const bool space = character.codePoint == ' ' || character.codePoint == '\t';
        const qreal width = character.codePoint == '\t'
                                ? m_advances.tabAdvance(x)
                                : m_advances.advance(shownCodePoint(character.codePoint));
        if (x + width > m_width && i > 0) {
            if (space) return rowStart + i + character.length;
            return rowStart + (lastBreak > 0 ? lastBreak : i);
        }
        x += width;
        i += character.length;
        if (space) lastBreak = i;
    }
}

qint64 RowLayout::rowStartAt(qint64 pos) const {
    const qint64 line = m_document.lineOf(pos);
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 lineEnd = m_document.lineEnd(line);
    pos = std::clamp(pos, lineStart, lineEnd);
    const Segment segment = segmentAround(lineStart, lineEnd, pos);
    qint64 row = segment.start;
    while (true) {
        const qint64 end = breakRow(row, segment.end);
        if (pos < end || end >= segment.end) return row;
        row = end;
    }
}

qint64 RowLayout::rowEnd(qint64 rowStart) const {
    const qint64 line = m_document.lineOf(rowStart);
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 lineEnd = m_document.lineEnd(line);
    return breakRow(rowStart, segmentAround(lineStart, lineEnd, rowStart).end);
}

qint64 RowLayout::nextRowStart(qint64 rowStart) const {
    const qint64 line = m_document.lineOf(rowStart);
    const qint64 lineEnd = m_document.lineEnd(line);
    const qint64 end = breakRow(rowStart, segmentAround(m_document.lineStart(line), lineEnd, rowStart).end);
    if (end < lineEnd) return end;
    return line + 1 < m_document.lineCount() ? m_document.lineStart(line + 1) : -1;
}

qint64 RowLayout::previousRowStart(qint64 rowStart) const {
    const qint64 line = m_document.lineOf(rowStart);
    if (rowStart > m_document.lineStart(line)) return rowStartAt(rowStart - 1);
    return line == 0 ? -1 : rowStartAt(m_document.lineEnd(line - 1));
}

RowText RowLayout::rowText(qint64 rowStart) const {
    return decodeText(m_document.bytes(rowStart, rowEnd(rowStart)), rowStart);
}
