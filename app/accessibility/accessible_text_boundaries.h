#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

// Answers the boundary questions screen readers ask of a text (the character, word, sentence, line or
// paragraph at, before or after an offset) from a bounded window of the paragraph around the offset, so
// no answer costs more than that window, whatever the size of the text. Qt 6.4's own answer converts the
// whole text and loops for ever at its end; every text control of the window answers through this.
//
// Answers at an offset are those QPlainTextEdit gives; the item before or after an offset is the nearest
// non-empty one that does not overlap the item at it.
namespace accessibleText {

struct Span {
    int start = -1;
    int end = -1;
};

// What a text control offers. Paragraphs are separated by one line-end character, which belongs to none.
struct Source {
    // The character count, but at most `limit`: a long text is counted only as far as a question needs.
    std::function<int(int limit)> countUpTo;
    // The paragraph holding `offset`, without its line end.
    std::function<Span(int offset)> paragraphAt;
    std::function<QString(int start, int end)> text;
};

Span at(const Source& source, int offset, QAccessible::TextBoundaryType boundary);
Span before(const Source& source, int offset, QAccessible::TextBoundaryType boundary);
Span after(const Source& source, int offset, QAccessible::TextBoundaryType boundary);

// The text of `span`, reported through the interface's out-parameters.
QString answer(const Source& source, Span span, int* startOffset, int* endOffset);

} // namespace accessibleText

// A text interface whose boundary questions are answered through accessibleText from the source its
// control gives.
class BoundedTextInterface : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const final;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const final;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const final;

protected:
    virtual accessibleText::Source boundarySource() const = 0;
};
