/*
 * Turns UTF-8 bytes into UTF-16 text with one byte offset per UTF-16 unit plus a closing one,
 * through which the two lookups map between text indexes and document positions.
 */
#include "row_text.h"

#include "shown_char.h"
#include "utf8.h"

#include <algorithm>

qint64 RowText::positionOfIndex(int index) const {
    return start + offsets[std::size_t(std::clamp<int>(index, 0, int(offsets.size()) - 1))];
}

// A position inside a character gives the index after it: with offsets {0, 0, 4} for a four-byte
// character, start + 2 gives 2.
int RowText::indexOfPosition(qint64 pos) const {
    const auto found = std::lower_bound(offsets.begin(), offsets.end(), pos - start);
    return int(std::min<std::ptrdiff_t>(found - offsets.begin(), std::ptrdiff_t(offsets.size()) - 1));
}

RowText decodeText(const QByteArray& bytes, qint64 start) {
    RowText row;
    row.start = start;
    row.end = start + bytes.size();
    row.text.reserve(bytes.size());
    row.offsets.reserve(std::size_t(bytes.size()) + 1);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qint64 i = 0; i < bytes.size();) {
        const int length = utf8::wellFormedLength(data + i, bytes.size() - i);
        const char32_t shown =
            length == 0 ? kReplacementCharacter : shownCodePoint(utf8::decodeWellFormed(data + i, length));
        if (QChar::requiresSurrogates(shown)) {
            row.text.append(QChar(QChar::highSurrogate(shown)));
            row.text.append(QChar(QChar::lowSurrogate(shown)));
            // Both surrogates share one offset, so offsets stay parallel to the text.
            row.offsets.push_back(i);
        } else {
            row.text.append(QChar(char16_t(shown)));
        }
        row.offsets.push_back(i);
        // Malformed input has length 0 and must still advance a byte, or the loop would not end.
        i += std::max(1, length);
    }
    // Present even for empty input, so the lookups' clamps have an entry to land on.
    row.offsets.push_back(bytes.size());
    return row;
}
