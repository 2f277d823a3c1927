#pragma once

#include "line_end_index.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

// One run of the text: a range of the received body or of the buffer of added text.
struct Piece {
    bool added = false;
    qint64 start = 0;
    qint64 length = 0;
    qint64 lineEnds = 0;
};

// The text as a sequence of pieces over two buffers: the received body, shared and never written, and an
// append-only buffer of everything typed or pasted. Edits only rearrange pieces, so typing into a 1 GB
// body copies nothing of it. Offsets are byte offsets into the text.
//
// Callers keep one rule: a CR LF pair never straddles a piece boundary (edits happen between characters,
// and a CR LF is one character). Line counts per piece rely on it.
class PieceTable {
public:
    // The text becomes the first `length` bytes of `original`, which is shared, not copied.
    // `originalLineEnds` may hold line ends already counted over `original`.
    void reset(QByteArray original, qint64 length, LineEndIndex originalLineEnds = {});

    qint64 size() const { return m_ends.empty() ? 0 : m_ends.back(); }
    qint64 lineEndCount() const { return m_lineEndsUpTo.empty() ? 0 : m_lineEndsUpTo.back(); }
    // Offset of the first byte of line `line` (0 .. lineEndCount()).
    qint64 lineStart(qint64 line) const;
    // Number of line ends before `pos`, which is the line that holds `pos`.
    qint64 lineOf(qint64 pos) const;
    char at(qint64 pos) const;
    // A copy of [from, to): for rows, windows and selections, not for the whole of a big text.
    QByteArray bytes(qint64 from, qint64 to) const;
    // Hands [from, to) to `sink` run by run; stops and returns false as soon as `sink` does.
    bool forEachRun(qint64 from, qint64 to, const std::function<bool(const char*, qint64)>& sink) const;

    // Appends to the added-text buffer; the result is a piece for it, not yet in the text.
    Piece appendAdded(QByteArrayView text);
    // Replaces [from, to) by `pieces`; returns the pieces that were there.
    std::vector<Piece> replace(qint64 from, qint64 to, std::vector<Piece> pieces);
    const std::vector<Piece>& pieces() const { return m_pieces; }

private:
    const char* bufferData(bool added) const { return added ? m_added.constData() : m_original.constData(); }
    qint64 bufferSize(bool added) const { return added ? m_added.size() : m_original.size(); }
    const LineEndIndex& bufferIndex(bool added) const { return added ? m_addedIndex : m_originalIndex; }
    Piece makePiece(bool added, qint64 start, qint64 length) const;
    // Index of the piece holding byte `pos` (pos < size()).
    std::size_t pieceAt(qint64 pos) const;
    qint64 pieceStart(std::size_t index) const { return index == 0 ? 0 : m_ends[index - 1]; }
    // Makes `pos` a piece boundary; returns the index of the piece that starts there.
    std::size_t splitAt(qint64 pos);
    void mergeAround(std::size_t index);
    void recount();

    QByteArray m_original;
    QByteArray m_added;
    LineEndIndex m_originalIndex;
    LineEndIndex m_addedIndex;
    std::vector<Piece> m_pieces;
    std::vector<qint64> m_ends;         // text offset just past each piece
    std::vector<qint64> m_lineEndsUpTo; // line ends up to the end of each piece
};
