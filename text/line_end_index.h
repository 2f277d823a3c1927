#pragma once

#include <QtGlobal>

#include <vector>

// A line ends at an LF, at a CR LF pair (the pair ends at its LF) and at a lone CR.
// "Line ends in [from, to)" counts the bytes in that range that end a line; a CR is lone when the next
// byte of the buffer (there is one when index + 1 < size) is not an LF.
qint64 countLineEnds(const char* data, qint64 from, qint64 to, qint64 size);

// First CR or LF in [from, to), or `to` when there is none.
const char* findLineEndByte(const char* from, const char* to);

// Line ends per 1 KB block of a buffer, so that "how many line ends before this byte" and "where is the
// n-th line end" cost one binary search and a scan of at most one block. The buffer itself is not kept:
// every query takes it again, because the added-text buffer moves when it grows.
// 8 MB of counts cover 1 GB of text.
class LineEndIndex {
public:
    // Brings the index up to date after bytes were appended, as many times as they are: an index built
    // while a body arrives is the one built over the whole body. A block is counted once the byte after it
    // exists, so the CR LF test at its end needs no later correction.
    void extend(const char* data, qint64 size);
    void clear();

    // Line ends at indexes below `pos`.
    qint64 lineEndsBefore(const char* data, qint64 size, qint64 pos) const;
    // The index just past the `rank`-th line end (1-based); `rank` must exist in the buffer.
    qint64 positionAfterLineEnd(const char* data, qint64 size, qint64 rank) const;

private:
    qint64 countedBlocks() const { return qint64(m_blockPrefix.size()) - 1; }

    // m_blockPrefix[k] = line ends at indexes below k * kLineEndBlockBytes.
    std::vector<qint64> m_blockPrefix{0};
};
