#include "accessible_text_index.h"

#include "byte_scan.h"
#include "row_text.h"
#include "utf8.h"

#include <algorithm>
#include <climits>

namespace {

constexpr qint64 kUnitCountBlockBytes = 64 * 1024;
// An edit can change how the bytes next to it group into characters (a CR meeting an LF, the parts of
// a UTF-8 sequence meeting): blocks this close to it are counted again.
constexpr qint64 kEditReach = 4;

struct Character {
    int bytes;
    int units;
};

// The character at `data[i]` as screen readers count it: a CR LF pair is one line end, one unit; a
// byte that is not well-formed UTF-8 is one U+FFFD; a character beyond U+FFFF is a surrogate pair.
Character characterAt(const unsigned char* data, qint64 i, qint64 size) {
    const unsigned char byte = data[i];
    if (byte == '\r' && i + 1 < size && data[i + 1] == '\n') return {2, 1};
    if (byte < 0x80) return {1, 1};
    const int length = std::max(1, utf8::wellFormedLength(data + i, size - i));
    return {length, length == 4 ? 2 : 1};
}

// UTF-16 units of the whole characters in `data` (a CR LF pair is one line end, one unit). ASCII other than
// CR is one unit a byte and is stepped over in runs: most bodies are mostly such runs.
qint64 unitsIn(const unsigned char* data, qint64 size) {
    constexpr byteScan::ByteSet kOwnLook{.listed = {'\r'}, .listedCount = 1, .nonAscii = true};
    const auto* const text = reinterpret_cast<const char*>(data);
    qint64 i = 0;
    qint64 units = 0;
    while (i < size) {
        const qint64 plain = byteScan::findFirst(text + i, text + size, kOwnLook) - (text + i);
        i += plain;
        units += plain;
        if (i == size) break;
        const Character character = characterAt(data, i, size);
        i += character.bytes;
        units += character.units;
    }
    return units;
}

} // namespace

AccessibleTextIndex::Block AccessibleTextIndex::walk(qint64 from, qint64 to, qint64 maxUnits) const {
    const QByteArray bytes = m_document.bytes(from, to);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qint64 size = bytes.size();
    qint64 i = 0;
    qint64 units = 0;
    while (i < size) {
        const Character character = characterAt(data, i, size);
        if (units + character.units > maxUnits) break;
        i += character.bytes;
        units += character.units;
    }
    return {i, units};
}

void AccessibleTextIndex::reset() {
    m_blocks.clear();
    recountEnds();
}

AccessibleTextIndex::Block AccessibleTextIndex::blockAt(qint64 from, qint64 limit) const {
    qint64 end = std::min(limit, m_document.boundaryAtOrBefore(from + kUnitCountBlockBytes));
    if (end <= from) end = m_document.nextPosition(from);
    // Counted where the bytes lie when one buffer holds them all, as it does until the text is edited.
    qint64 units = -1;
    m_document.forEachRun(from, end, [&](const char* data, qint64 size) {
        if (size == end - from) units = unitsIn(reinterpret_cast<const unsigned char*>(data), size);
        return false;
    });
    if (units < 0) {
        const QByteArray bytes = m_document.bytes(from, end);
        units = unitsIn(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    }
    return {end - from, units};
}

void AccessibleTextIndex::extendTo(qint64 pos, qint64 units) {
    while (builtBytes() < m_document.size() && (builtBytes() <= pos || builtUnits() <= units)) {
        const Block block = blockAt(builtBytes(), m_document.size());
        m_blocks.push_back(block);
        m_byteEnds.push_back(builtBytes() + block.bytes);
        m_unitEnds.push_back(builtUnits() + block.units);
    }
}

void AccessibleTextIndex::recountEnds() {
    m_byteEnds.resize(m_blocks.size());
    m_unitEnds.resize(m_blocks.size());
    qint64 bytes = 0;
    qint64 units = 0;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        m_byteEnds[i] = bytes += m_blocks[i].bytes;
        m_unitEnds[i] = units += m_blocks[i].units;
    }
}

void AccessibleTextIndex::replaced(RawTextDocument::Change change) {
    const qint64 reachFrom = std::max<qint64>(0, change.from - kEditReach);
    const qint64 reachTo = change.from + change.removed + kEditReach;
    if (reachFrom >= builtBytes()) return;
    // The blocks that meet [reachFrom, reachTo).
    const auto first =
        std::size_t(std::upper_bound(m_byteEnds.begin(), m_byteEnds.end(), reachFrom) - m_byteEnds.begin());
    const qint64 start = first == 0 ? 0 : m_byteEnds[first - 1];
    if (reachTo >= builtBytes()) {
        // The edit reaches the end of what is counted: the rest is counted when asked for.
        m_blocks.resize(first);
        recountEnds();
        return;
    }
    const auto last =
        std::size_t(std::upper_bound(m_byteEnds.begin(), m_byteEnds.end(), reachTo - 1) - m_byteEnds.begin());
    const qint64 end = m_byteEnds[last] + change.inserted - change.removed;
    std::vector<Block> recounted;
    for (qint64 from = start; from < end; from += recounted.back().bytes)
        recounted.push_back(blockAt(from, end));
    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(first), m_blocks.begin() + std::ptrdiff_t(last) + 1);
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(first), recounted.begin(), recounted.end());
    recountEnds();
}

int AccessibleTextIndex::characterCount() {
    return countUpTo(INT_MAX);
}

int AccessibleTextIndex::countUpTo(int limit) {
    extendTo(-1, limit);
    return int(std::min<qint64>(builtUnits(), limit));
}

qint64 AccessibleTextIndex::positionOf(int offset) {
    extendTo(-1, offset);
    const auto block = std::size_t(std::upper_bound(m_unitEnds.begin(), m_unitEnds.end(), qint64(offset)) -
                                   m_unitEnds.begin());
    if (block >= m_blocks.size()) return m_document.size();
    const qint64 start = block == 0 ? 0 : m_byteEnds[block - 1];
    const qint64 units = block == 0 ? 0 : m_unitEnds[block - 1];
    return start + walk(start, m_byteEnds[block], offset - units).bytes;
}

int AccessibleTextIndex::offsetOf(qint64 pos) {
    extendTo(pos, -1);
    const auto block =
        std::size_t(std::upper_bound(m_byteEnds.begin(), m_byteEnds.end(), pos) - m_byteEnds.begin());
    const qint64 start = block == 0 ? 0 : m_byteEnds[block - 1];
    const qint64 units = (block == 0 ? 0 : m_unitEnds[block - 1]) + walk(start, pos, LLONG_MAX).units;
    return int(std::min<qint64>(units, INT_MAX));
}

QString accessibleTextOf(const RawTextDocument& document, qint64 from, qint64 to) {
    QString text;
    for (qint64 pos = from; pos < to;) {
        const qint64 line = document.lineOf(pos);
        const qint64 end = std::min(to, document.lineEnd(line));
        text += decodeText(document.bytes(pos, end), pos).text;
        if (end >= to) break;
        text += u'\n';
        pos = document.lineStart(line + 1);
    }
    return text;
}
