/*
 * Holds the text as a list of pieces, each a range of one of two buffers: the original body, or
 * one that edits only append to. An edit swaps pieces and leaves the buffers' bytes in place, so
 * the pieces replace() returns can be put back until reset() drops the buffers. New text goes
 * through appendAdded() first, and its piece is then given to replace(). Lookups search the
 * running totals, so a change to m_pieces needs recount() before the next one.
 */
#include "piece_table.h"

#include <algorithm>

void PieceTable::reset(QByteArray original, qint64 length, LineEndIndex originalLineEnds) {
    m_original = std::move(original);
    m_added.clear();
    m_addedIndex.clear();
    m_originalIndex = std::move(originalLineEnds);
    m_originalIndex.extend(m_original.constData(), m_original.size());
    m_pieces.clear();
    // Only the first `length` bytes become text; an empty text has no pieces at all.
    if (length > 0) m_pieces.push_back(makePiece(false, 0, length));
    recount();
}

Piece PieceTable::makePiece(bool added, qint64 start, qint64 length) const {
    const char* data = bufferData(added);
    const qint64 size = bufferSize(added);
    const LineEndIndex& index = bufferIndex(added);
    const qint64 lineEnds =
        index.lineEndsBefore(data, size, start + length) - index.lineEndsBefore(data, size, start);
    return Piece{added, start, length, lineEnds};
}

void PieceTable::recount() {
    m_ends.resize(m_pieces.size());
    m_lineEndsUpTo.resize(m_pieces.size());
    qint64 end = 0;
    qint64 lineEnds = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        end += m_pieces[i].length;
        lineEnds += m_pieces[i].lineEnds;
        m_ends[i] = end;
        m_lineEndsUpTo[i] = lineEnds;
    }
}

std::size_t PieceTable::pieceAt(qint64 pos) const {
    // The first piece that ends after `pos`: with ends {5, 8}, 4 gives piece 0 and 5 gives piece
    // 1. A `pos` of 8, the size, gives 2, which is no piece, so callers must rule it out.
    return std::size_t(std::upper_bound(m_ends.begin(), m_ends.end(), pos) - m_ends.begin());
}

qint64 PieceTable::lineStart(qint64 line) const {
    if (line <= 0) return 0;
    if (line > lineEndCount()) return size();
    const std::size_t k = std::size_t(std::lower_bound(m_lineEndsUpTo.begin(), m_lineEndsUpTo.end(), line) -
                                      m_lineEndsUpTo.begin());
    const Piece& piece = m_pieces[k];
    const char* data = bufferData(piece.added);
    const qint64 size = bufferSize(piece.added);
    const LineEndIndex& index = bufferIndex(piece.added);
    const qint64 rank =
        index.lineEndsBefore(data, size, piece.start) + line - (k == 0 ? 0 : m_lineEndsUpTo[k - 1]);
    return pieceStart(k) + index.positionAfterLineEnd(data, size, rank) - piece.start;
}

qint64 PieceTable::lineOf(qint64 pos) const {
    if (pos >= size()) return lineEndCount();
    const std::size_t k = pieceAt(pos);
    const Piece& piece = m_pieces[k];
    const char* data = bufferData(piece.added);
    const qint64 size = bufferSize(piece.added);
    const LineEndIndex& index = bufferIndex(piece.added);
    const qint64 inside = index.lineEndsBefore(data, size, piece.start + pos - pieceStart(k)) -
                          index.lineEndsBefore(data, size, piece.start);
    return (k == 0 ? 0 : m_lineEndsUpTo[k - 1]) + inside;
}

char PieceTable::at(qint64 pos) const {
    const std::size_t k = pieceAt(pos);
    const Piece& piece = m_pieces[k];
    return bufferData(piece.added)[piece.start + pos - pieceStart(k)];
}

QByteArray PieceTable::bytes(qint64 from, qint64 to) const {
    QByteArray out;
    out.reserve(to - from);
    forEachRun(from, to, [&out](const char* data, qint64 length) {
        out.append(data, length);
        return true;
    });
    return out;
}

bool PieceTable::forEachRun(qint64 from, qint64 to,
                            const std::function<bool(const char*, qint64)>& sink) const {
    to = std::min(to, size());
    // An empty range starts past the last piece, so the sink is not called. After the first piece
    // `from` is a piece's start and the offset is 0.
    for (std::size_t k = from < to ? pieceAt(from) : m_pieces.size(); k < m_pieces.size() && from < to; ++k) {
        const Piece& piece = m_pieces[k];
        const qint64 offset = from - pieceStart(k);
        const qint64 length = std::min(piece.length - offset, to - from);
        if (!sink(bufferData(piece.added) + piece.start + offset, length)) return false;
        from += length;
    }
    return true;
}

Piece PieceTable::appendAdded(QByteArrayView text) {
    const qint64 start = m_added.size();
    m_added.append(text);
    m_addedIndex.extend(m_added.constData(), m_added.size());
    return makePiece(true, start, text.size());
}

std::size_t PieceTable::splitAt(qint64 pos) {
    if (pos >= size()) return m_pieces.size();
    const std::size_t k = pieceAt(pos);
    const qint64 offset = pos - pieceStart(k);
    if (offset == 0) return k;
    // A copy, because the slot is overwritten next and the insertion may move the vector's
    // elements.
    const Piece whole = m_pieces[k];
    m_pieces[k] = makePiece(whole.added, whole.start, offset);
    // The right half's line ends come by subtraction, so only the left half is counted.
    m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(k + 1),
                    Piece{whole.added, whole.start + offset, whole.length - offset,
                          whole.lineEnds - m_pieces[k].lineEnds});
    recount();
    return k + 1;
}

void PieceTable::mergeAround(std::size_t index) {
    // Joins the piece at `index` with the one before it when they continue each other in one buffer.
    if (index == 0 || index >= m_pieces.size()) return;
    Piece& before = m_pieces[index - 1];
    const Piece& after = m_pieces[index];
    if (before.added != after.added || before.start + before.length != after.start) return;
    before.length += after.length;
    before.lineEnds += after.lineEnds;
    m_pieces.erase(m_pieces.begin() + std::ptrdiff_t(index));
}

std::vector<Piece> PieceTable::replace(qint64 from, qint64 to, std::vector<Piece> pieces) {
    const std::size_t first = splitAt(from);
    // Split after `from`, so `first` stays valid: this split can only insert behind it. With from
    // == to both indexes are equal and nothing is removed.
    const std::size_t last = splitAt(to);
    std::vector<Piece> removed(m_pieces.begin() + std::ptrdiff_t(first),
                               m_pieces.begin() + std::ptrdiff_t(last));
    m_pieces.erase(m_pieces.begin() + std::ptrdiff_t(first), m_pieces.begin() + std::ptrdiff_t(last));
    std::erase_if(pieces, [](const Piece& piece) { return piece.length == 0; });
    m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(first), pieces.begin(), pieces.end());
    // The right seam goes first, since a merge at the left one would shift its index. Text typed
    // on end continues its predecessor in the added buffer and so joins its piece.
    mergeAround(first + pieces.size());
    mergeAround(first);
    recount();
    return removed;
}
