#pragma once

#include "raw_text_document.h"

#include <QString>

#include <vector>

// Maps between the document's byte positions and the offsets screen readers count in: UTF-16 units of
// the text as the view shows it, one unit for each line end. Counts are kept per block of about
// kUnitCountBlockBytes, made only as far as a question reaches and mended block by block after an edit, so
// reading near the caret never counts a whole 1 GB body and typing never counts it again.
class AccessibleTextIndex {
public:
    explicit AccessibleTextIndex(const RawTextDocument& document) : m_document(document) {}

    // The document holds a new body.
    void reset();
    // The document changed as `change` says.
    void replaced(RawTextDocument::Change change);

    // Units in the whole text, at most INT_MAX (the interface's offsets are ints).
    int characterCount();
    // The same, but at most `limit`: counts only as far as that, so a question near the start of a 1 GB
    // body never reads it all.
    int countUpTo(int limit);
    // How far into the text the counts reach, in bytes.
    qint64 countedBytes() const { return builtBytes(); }
    // The character boundary at or before unit `offset` (clamped to the text).
    qint64 positionOf(int offset);
    // Units before byte position `pos` (a character boundary).
    int offsetOf(qint64 pos);

private:
    struct Block {
        qint64 bytes;
        qint64 units;
    };
    // The characters of [from, to) (character boundaries) that fit in `maxUnits` units: their bytes and
    // units.
    Block walk(qint64 from, qint64 to, qint64 maxUnits) const;
    // The block that starts at `from`, ending at `limit` at the latest.
    Block blockAt(qint64 from, qint64 limit) const;
    // Extends the blocks until they reach past `pos` bytes or `units` units, or the end of the text.
    void extendTo(qint64 pos, qint64 units);
    qint64 builtBytes() const { return m_byteEnds.empty() ? 0 : m_byteEnds.back(); }
    qint64 builtUnits() const { return m_unitEnds.empty() ? 0 : m_unitEnds.back(); }
    void recountEnds();

    const RawTextDocument& m_document;
    std::vector<Block> m_blocks;
    // Running totals at the end of each block.
    std::vector<qint64> m_byteEnds;
    std::vector<qint64> m_unitEnds;
};

// The text of [from, to) (character boundaries) as screen readers read it: each line as the view shows
// it, each line end as "\n".
QString accessibleTextOf(const RawTextDocument& document, qint64 from, qint64 to);
