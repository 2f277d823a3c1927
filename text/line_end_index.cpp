#include "line_end_index.h"

#include "byte_scan.h"
#include "line_ends.h"
#include "parallel_parts.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Line ends are counted per block of this many bytes, so the count before a position reads at most one block.
constexpr qint64 kLineEndBlockBytes = 1024;

constexpr byteScan::ByteSet kLineEndBytes{.listed = {'\n', '\r'}, .listedCount = 2};

// Each line end is counted at its last byte: an LF, or a CR that no LF follows.
bool endsLineAt(const char* data, qint64 i, qint64 size) {
    return lineEndLengthFrom(data[i], i + 1 < size ? data[i + 1] : '\0') == 1;
}

} // namespace

qint64 countLineEnds(const char* data, qint64 from, qint64 to, qint64 size) {
    qint64 count = 0;
    qint64 i = from;
#ifdef __SSE2__
    // Per byte lane: +1 for an LF, +1 for a CR not followed by an LF; the two never meet in one lane,
    // so a lane gains at most 1 per round and 255 rounds fit in its byte.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= to && i + 17 <= size) {
        __m128i lanes = zero;
        for (int round = 0; round < 255 && i + 16 <= to && i + 17 <= size; ++round, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(here, lf));
            lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; i < to; ++i)
        count += endsLineAt(data, i, size) ? 1 : 0;
    return count;
}

const char* findLineEndByte(const char* from, const char* to) {
    return byteScan::findFirst(from, to, kLineEndBytes);
}

void LineEndIndex::extend(const char* data, qint64 size) {
    const qint64 counted = countedBlocks();
    const qint64 blocks = std::max(counted, size > 0 ? (size - 1) / kLineEndBlockBytes : 0);
    m_blockPrefix.resize(std::size_t(blocks + 1));
    // Each new block's own count first, many blocks in parts side by side; then the running total.
    const qint64 newBlocks = blocks - counted;
    const int parts = parallelParts::partsFor(newBlocks * kLineEndBlockBytes);
    parallelParts::run(parts, [&](int part) {
        const qint64 last = counted + parallelParts::partStart(newBlocks, parts, part + 1);
        for (qint64 k = counted + parallelParts::partStart(newBlocks, parts, part); k < last; ++k)
            m_blockPrefix[std::size_t(k + 1)] =
                countLineEnds(data, k * kLineEndBlockBytes, (k + 1) * kLineEndBlockBytes, size);
    });
    for (qint64 k = counted + 1; k <= blocks; ++k)
        m_blockPrefix[std::size_t(k)] += m_blockPrefix[std::size_t(k - 1)];
}

void LineEndIndex::clear() {
    m_blockPrefix.assign(1, 0);
}

qint64 LineEndIndex::lineEndsBefore(const char* data, qint64 size, qint64 pos) const {
    const qint64 block = std::min(pos / kLineEndBlockBytes, countedBlocks());
    return m_blockPrefix[std::size_t(block)] + countLineEnds(data, block * kLineEndBlockBytes, pos, size);
}

qint64 LineEndIndex::positionAfterLineEnd(const char* data, qint64 size, qint64 rank) const {
    // The last block whose start has fewer than `rank` line ends before it holds the wanted one.
    const auto after = std::upper_bound(m_blockPrefix.begin(), m_blockPrefix.end(), rank - 1);
    const qint64 block = qint64(after - m_blockPrefix.begin()) - 1;
    qint64 seen = m_blockPrefix[std::size_t(block)];
    for (qint64 i = block * kLineEndBlockBytes; i < size; ++i) {
        if (endsLineAt(data, i, size) && ++seen == rank) return i + 1;
    }
    return size;
}
