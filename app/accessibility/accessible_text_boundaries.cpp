/*
 * Turns an offset and a boundary type into a span of the text. at() checks the offset, asks the
 * source for the paragraph there and, for words, sentences and most characters, cuts a window from
 * it for Qt's text classes to search. after() and before() start from the span at() gives and call
 * it again with a probe that moves away from that item. The BoundedTextInterface methods fetch a
 * source for each call and let answer() turn the span into offsets and text. A span of -1, -1
 * means the question could not be answered.
 */
#include "accessible_text_boundaries.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace accessibleText {
namespace {

// Units of a paragraph read on either side of the offset; words and sentences longer than this are
// answered in part.
constexpr int kWindowUnits = 2048;
// How many items a before/after question steps over (empty lines, runs of spaces) before it gives up
// with an empty answer.
constexpr int kMaxSteps = 64;

// The part of the paragraph around `offset` that a question reads.
struct Window {
    // Offset of the window's first unit in the whole text; positions found inside the window need
    // it added back.
    int start = 0;
    QString text;

    int end() const { return start + int(text.size()); }
};

// Clipped to the paragraph: for offset 5000 in a paragraph from 0 to 10000 the window runs from
// 2952 to 7048.
Window windowAround(const Source& source, Span paragraph, int offset) {
    const int start = std::max(paragraph.start, offset - kWindowUnits);
    const int end = std::min(paragraph.end, offset + kWindowUnits);
    return {start, source.text(start, end)};
}

// The word as QTextCursor finds it, which is what QPlainTextEdit answers.
Span wordAt(const Window& window, int offset) {
    QTextDocument document(window.text);
    QTextCursor cursor(&document);
    cursor.setPosition(offset - window.start);
    cursor.movePosition(QTextCursor::StartOfWord);
    const int start = cursor.position();
    cursor.movePosition(QTextCursor::EndOfWord);
    return {window.start + start, window.start + cursor.position()};
}

Span finderItemAt(const Window& window, int offset, QTextBoundaryFinder::BoundaryType type) {
    QTextBoundaryFinder finder(type, window.text);
    const int local = offset - window.start;
    finder.setPosition(local);
    // An offset that already starts an item is kept, since toPreviousBoundary would step back to
    // the item before it.
    int start = local;
    if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        start = std::max(0, int(finder.toPreviousBoundary()));
    // The search backwards may have moved the finder, so it is set again before looking forward.
    finder.setPosition(local);
    // A negative result means no boundary is left, as at the window's end; the item then ends with
    // the window.
    const qsizetype next = finder.toNextBoundary();
    const int end = next < 0 ? int(window.text.size()) : int(next);
    return {window.start + start, window.start + end};
}

bool isEmpty(Span span) {
    return span.end <= span.start;
}

} // namespace

Span at(const Source& source, int offset, QAccessible::TextBoundaryType boundary) {
    // An offset of -1 stands for the end of the text. Only this case and NoBoundary have the whole
    // text counted.
    if (offset == -1 || boundary == QAccessible::NoBoundary) {
        const int count = source.countUpTo(INT_MAX);
        if (boundary == QAccessible::NoBoundary)
            return offset < -1 || offset > count ? Span{} : Span{0, count};
        offset = count;
    }
    // The capped count falls below the offset only when the text is shorter, so the position just
    // after the last character is still accepted.
    if (offset < 0 || source.countUpTo(offset) < offset) return {};
    const Span paragraph = source.paragraphAt(offset);
    switch (boundary) {
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return paragraph;
    case QAccessible::CharBoundary:
        // In "ab\ncd" offset 5 is the end and gives the empty span 5, 5, while offset 2 is the
        // line end and gives 2, 3. The end must be tested first, as it is a paragraph's end too.
        if (source.countUpTo(offset + 1) == offset) return {offset, offset}; // the end
        if (offset == paragraph.end) return {offset, offset + 1};            // the line end
        return finderItemAt(windowAround(source, paragraph, offset), offset, QTextBoundaryFinder::Grapheme);
    case QAccessible::WordBoundary: return wordAt(windowAround(source, paragraph, offset), offset);
    case QAccessible::SentenceBoundary:
        return finderItemAt(windowAround(source, paragraph, offset), offset, QTextBoundaryFinder::Sentence);
    default: return {};
    }
}

Span after(const Source& source, int offset, QAccessible::TextBoundaryType boundary) {
    const Span current = at(source, offset, boundary);
    if (current.start < 0) return current;
    int probe = current.end;
    // Lines of "a\n\nb" after offset 0: the probe at 1 finds the same line again, at 2 an empty
    // one, and at 3 the answer 3, 4.
    for (int step = 0; step < kMaxSteps && source.countUpTo(probe + 1) > probe; ++step) {
        const Span next = at(source, probe, boundary);
        if (next.start >= current.end && !isEmpty(next)) return next;
        // Moves on by at least one, or an empty item would be found again at every step.
        probe = std::max(probe + 1, next.end);
    }
    const int end = source.countUpTo(probe);
    return {end, end};
}

Span before(const Source& source, int offset, QAccessible::TextBoundaryType boundary) {
    const Span current = at(source, offset, boundary);
    if (current.start < 0) return current;
    int probe = current.start - 1;
    // The probe must not go below 0, because at() would take -1 for the end of the text.
    for (int step = 0; step < kMaxSteps && probe >= 0; ++step) {
        const Span previous = at(source, probe, boundary);
        if (previous.end <= current.start && !isEmpty(previous)) return previous;
        probe = std::min(probe, previous.start) - 1;
    }
    // Nothing was found: the answer is an empty span where the search stopped, or at 0 when it ran
    // past the start.
    return {std::max(probe, 0), std::max(probe, 0)};
}

QString answer(const Source& source, Span span, int* startOffset, int* endOffset) {
    *startOffset = span.start;
    *endOffset = span.end;
    return isEmpty(span) ? QString() : source.text(span.start, span.end);
}

} // namespace accessibleText

QString BoundedTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    const accessibleText::Source source = boundarySource();
    return accessibleText::answer(source, accessibleText::before(source, offset, boundaryType), startOffset,
                                  endOffset);
}

QString BoundedTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    const accessibleText::Source source = boundarySource();
    return accessibleText::answer(source, accessibleText::after(source, offset, boundaryType), startOffset,
                                  endOffset);
}

QString BoundedTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    const accessibleText::Source source = boundarySource();
    return accessibleText::answer(source, accessibleText::at(source, offset, boundaryType), startOffset,
                                  endOffset);
}
