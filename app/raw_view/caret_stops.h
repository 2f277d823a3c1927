#pragma once

#include <Qt>

#include <utility>

class QTextLayout;
class RawTextDocument;

// Where the caret stops and where words begin and end, as in Qt's editors: a grapheme cluster (a letter
// with its accents, an Indic syllable, a flag, a ZWJ emoji sequence) is one step, and words are Qt's
// words. Each answer comes from QTextLayout on a window of the line around the position, so a step
// costs the window, not the line; a line end (CR LF too) is one step between lines.
class CaretStops {
public:
    explicit CaretStops(const RawTextDocument& document) : m_document(document) {}

    qint64 nextCluster(qint64 pos) const;
    qint64 previousCluster(qint64 pos) const;
    // The start of the next word, and of the word before (Ctrl+Right and Ctrl+Left in a left-to-right
    // line).
    qint64 nextWord(qint64 pos) const;
    qint64 previousWord(qint64 pos) const;
    // `pos` if a cluster starts there, else the start of the next cluster in the line.
    qint64 clusterBoundaryAtOrAfter(qint64 pos) const;
    // The word a double click at `pos` selects; empty where there is none.
    std::pair<qint64, qint64> wordAt(qint64 pos) const;
    // The line's base direction, decided once for all its rows as Qt's editors decide a paragraph's: by
    // its first strong character, left to right when it has none.
    Qt::LayoutDirection lineDirection(qint64 line) const;

private:
    // Runs `step` on a QTextLayout of the window around `pos` and returns its answer as a position. The
    // window grows once when the answer lands on an edge that cuts the line.
    template <typename Step> qint64 inWindow(qint64 pos, Step step) const;

    const RawTextDocument& m_document;
};
