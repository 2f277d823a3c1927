/*
 * Finds caret stops and words by decoding a window of the line to UTF-16, asking a QTextLayout for
 * an index in it and mapping that index back to a byte position. The stepping methods cross line
 * ends through the document and leave the rest to inWindow(). wordAt() uses inWindow() twice, the
 * second time from the start it has just found, while lineDirection() reads the line in small
 * pieces without a layout.
 */
#include "caret_stops.h"

#include "raw_text_document.h"
#include "raw_view_limits.h"
#include "row_text.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// The first window reaches this far on either side; a cluster or word that reaches its edge gets a
// window of kContextWindowBytes.
constexpr qint64 kNearBytes = 256;
// How far into a line its first strong character is looked for.
constexpr qint64 kDirectionScanBytes = rawViewLimits::kWrapSegmentBytes;

// The punctuation Qt's editors treat as words of their own when moving by word.
bool isWordSeparator(QChar c) {
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\': return true;
    default: return false;
    }
}

} // namespace

template <typename Step> qint64 CaretStops::inWindow(qint64 pos, Step step) const {
    const qint64 line = m_document.lineOf(pos);
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 lineEnd = m_document.lineEnd(line);
    for (const qint64 reach : {kNearBytes, rawViewLimits::kContextWindowBytes}) {
        // Both cuts are moved back to a character boundary and never leave the line: for pos 5000
        // in a line at 0 to 10000 the first window is about 4744 to 5256.
        const qint64 from = m_document.boundaryAtOrBefore(std::max(lineStart, pos - reach));
        const qint64 to = m_document.boundaryAtOrBefore(std::min(lineEnd, pos + reach));
        const RowText window = decodeText(m_document.bytes(from, to), from);
        QTextLayout layout(window.text);
        const int index = step(layout, window, window.indexOfPosition(pos));
        // An answer on a cut edge may be the cut's doing, not a real stop. An edge that is the
        // line's own start or end is a real one and is accepted at once.
        const bool onCutEdge =
            (index <= 0 && from > lineStart) || (index >= window.text.size() && to < lineEnd);
        // The second window's answer is taken even on a cut edge, so a longer cluster or word
        // still yields a position.
        if (!onCutEdge || reach == rawViewLimits::kContextWindowBytes) return window.positionOfIndex(index);
    }
    return pos;
}

qint64 CaretStops::nextCluster(qint64 pos) const {
    // The layout covers one line only, so the step over the line end is the document's.
    if (pos >= m_document.lineEnd(m_document.lineOf(pos))) return m_document.nextPosition(pos);
    return inWindow(pos, [](QTextLayout& layout, const RowText&, int index) {
        return layout.nextCursorPosition(index, QTextLayout::SkipCharacters);
    });
}

qint64 CaretStops::previousCluster(qint64 pos) const {
    if (pos <= m_document.lineStart(m_document.lineOf(pos))) return m_document.previousPosition(pos);
    return inWindow(pos, [](QTextLayout& layout, const RowText&, int index) {
        return layout.previousCursorPosition(index, QTextLayout::SkipCharacters);
    });
}

qint64 CaretStops::clusterBoundaryAtOrAfter(qint64 pos) const {
    // Between two ASCII characters (no mark or joiner among them) a cluster always starts.
    if (pos <= 0 || pos >= m_document.size() || (m_document.at(pos) < 0x80 && m_document.at(pos - 1) < 0x80))
        return pos;
    // A position inside a cluster moves forward to the cluster's end, never back.
    return inWindow(pos, [](QTextLayout& layout, const RowText&, int index) {
        return layout.isValidCursorPosition(index) ? index : layout.nextCursorPosition(index);
    });
}

qint64 CaretStops::nextWord(qint64 pos) const {
    if (pos >= m_document.lineEnd(m_document.lineOf(pos))) return m_document.nextPosition(pos);
    return inWindow(pos, [](QTextLayout& layout, const RowText&, int index) {
        return layout.nextCursorPosition(index, QTextLayout::SkipWords);
    });
}

qint64 CaretStops::previousWord(qint64 pos) const {
    if (pos <= m_document.lineStart(m_document.lineOf(pos))) return m_document.previousPosition(pos);
    return inWindow(pos, [](QTextLayout& layout, const RowText&, int index) {
        return layout.previousCursorPosition(index, QTextLayout::SkipWords);
    });
}

std::pair<qint64, qint64> CaretStops::wordAt(qint64 pos) const {
    const qint64 line = m_document.lineOf(pos);
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 lineEnd = m_document.lineEnd(line);
    // The word's start: the word start at or before the character after `pos`, but nothing at the end
    // of a line after a space or punctuation.
    const qint64 start = inWindow(pos, [&](QTextLayout& layout, const RowText& window, int index) {
        // Tested before the line end, so that in an empty line, where both are equal, the
        // character at index - 1 is not read.
        if (pos == lineStart) return index;
        if (pos == lineEnd) {
            const QChar before = window.text.at(index - 1);
            if (before.isSpace() || isWordSeparator(before)) return index;
            return layout.previousCursorPosition(index, QTextLayout::SkipWords);
        }
        // Starting one further on finds a word that begins right at `pos`: in "ab cd" at 3, going
        // back from 4 gives 3, while going back from 3 would give 0.
        return layout.previousCursorPosition(index + 1, QTextLayout::SkipWords);
    });
    // Its end: past a run of punctuation, or of anything but spaces and punctuation.
    const qint64 end = inWindow(start, [](QTextLayout&, const RowText& window, int index) {
        const auto length = int(window.text.size());
        // In "foo==bar" a start of 3 ends at 5, and a start of 0 ends at 3. On a space or at the
        // end of the text neither loop moves, so the word is empty.
        if (index < length && isWordSeparator(window.text.at(index))) {
            while (index < length && isWordSeparator(window.text.at(index)))
                ++index;
        } else {
            while (index < length && !window.text.at(index).isSpace() &&
                   !isWordSeparator(window.text.at(index)))
                ++index;
        }
        return index;
    });
    return {start, end};
}

Qt::LayoutDirection CaretStops::lineDirection(qint64 line) const {
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 scanEnd = std::min(m_document.lineEnd(line), lineStart + kDirectionScanBytes);
    for (qint64 from = lineStart; from < scanEnd;) {
        const qint64 to = m_document.boundaryAtOrBefore(std::min(scanEnd, from + kNearBytes));
        // If the boundary falls back to `from`, the rest of the range is taken at once; otherwise
        // the loop would not advance.
        const QString text = QString::fromUtf8(m_document.bytes(from, to > from ? to : scanEnd));
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text.at(i).unicode();
            // A surrogate pair is joined first, since direction belongs to the whole code point,
            // not to its halves.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            switch (QChar::direction(c)) {
            case QChar::DirL: return Qt::LeftToRight;
            case QChar::DirR:
            case QChar::DirAL: return Qt::RightToLeft;
            // Digits, spaces and punctuation do not decide: "12 " followed by a Hebrew letter is
            // right to left.
            default: break;
            }
        }
        from = to > from ? to : scanEnd;
    }
    return Qt::LeftToRight;
}
