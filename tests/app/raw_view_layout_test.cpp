// Word wrap of the raw view: rows tile the lines, fit the width and keep words and characters whole.
#include "raw_text_document.h"
#include "raw_view_limits.h"
#include "row_layout.h"
#include "shown_char.h"
#include "utf8.h"

#include <QFont>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The length is counted in bytes of the document, so adding it to a position gives the next
// character's position.
struct Character {
    char32_t codePoint;
    qint64 length;
};

// The document decides how far the character reaches, and the decoder only what it is. Bytes that
// are not well-formed UTF-8 give the replacement character but keep the document's length, so a
// walk over a row still moves on. The position must be the start of a character before the end of
// the document.
Character characterAt(const RawTextDocument& document, qint64 pos) {
    const qint64 next = document.nextPosition(pos);
    const QByteArray bytes = document.bytes(pos, next);
    const int length =
        utf8::wellFormedLength(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return {length == 0
                ? kReplacementCharacter
                : utf8::decodeWellFormed(reinterpret_cast<const unsigned char*>(bytes.constData()), length),
            next - pos};
}

// Follows nextRowStart() from 0 across line ends until it returns a negative number after the last
// row. The result has at least one row, even for an empty document.
std::vector<qint64> allRowStarts(const RowLayout& layout) {
    std::vector<qint64> rows;
    for (qint64 row = 0; row >= 0; row = layout.nextRowStart(row))
        rows.push_back(row);
    return rows;
}

// The widths are built from the layout's own advances, so the expected rows hold for whatever font
// it measures with.
TEST(RowLayout, BreaksAfterSpacesAndLetsAnOverflowingSpaceHang) {
    RawTextDocument document;
    document.setBody("aa bb cc");
    RowLayout layout(document);
    const AdvanceCache& advances = layout.advances();
    const qreal aaBb = 2 * advances.advance('a') + advances.advance(' ') + 2 * advances.advance('b');
    layout.setWidth(aaBb + 0.5);
    // "aa bb" just fits, and the space at 5 has no room. It hangs at the end of the first row
    // instead of starting the second, which begins with "cc" at 6.
    EXPECT_EQ(allRowStarts(layout), (std::vector<qint64>{0, 6}));
    layout.setWidth(aaBb + advances.advance(' ') + 2 * advances.advance('c') + 1);
    EXPECT_EQ(allRowStarts(layout), (std::vector<qint64>{0}));
    // Narrower than one word: the word breaks where it stops fitting.
    layout.setWidth(advances.advance('a') + 0.5);
    // A row takes at least one character even if it is too wide. The spaces at 2 and 5 hang after
    // the second letter of their words, so no row starts at either.
    EXPECT_EQ(allRowStarts(layout), (std::vector<qint64>{0, 1, 3, 4, 6, 7}));
}

struct WrapCase {
    const char* name;
    QByteArray body;
};

// The expected rows aren't listed. Each row is checked against rules that hold at any width, from
// 1.0, where even single characters don't fit, to 5000.
TEST(RowLayout, RowsTileLinesFitTheWidthAndKeepWordsWhole) {
    const std::vector<WrapCase> cases = {
        {"words and line ends",
         "The quick brown fox\njumps over\r\n\r\nthe lazy dog, again and again and again"},
        {"one long word", QByteArray(250, 'w')},
        {"tabs", "a\tbb\tccc\tdddd\teeeee\tf g h i j k l"},
        {"multi-byte and invalid bytes",
         "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\xe2\x82\xac \xff\xfe \xf0\x9f\x98\x80 x\x01y"},
        {"spaces only", QByteArray(120, ' ')},
    };
    for (const WrapCase& wrapCase : cases) {
        for (const qreal width : {1.0, 37.0, 120.0, 333.0, 5000.0}) {
            SCOPED_TRACE(testing::Message() << wrapCase.name << " at width " << width);
            RawTextDocument document;
            document.setBody(wrapCase.body);
            RowLayout layout(document);
            layout.setWidth(width);
            const std::vector<qint64> rows = allRowStarts(layout);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const qint64 start = rows[i];
                const qint64 end = layout.rowEnd(start);
                const qint64 line = document.lineOf(start);
                ASSERT_EQ(document.boundaryAtOrBefore(start), start) << "row splits a character";
                // Tiling: the next row starts where this one ends, or at the next line.
                if (i + 1 < rows.size()) {
                    // In the first case, the row that ends at 19 has reached the end of its line,
                    // so the next starts at 20, past the LF. The empty line between the two CR LFs
                    // is a row too, with its start and end both at 32.
                    ASSERT_EQ(rows[i + 1], end < document.lineEnd(line) ? end : document.lineStart(line + 1));
                }
                // The lookups must agree with the walk forward: a row's start is found as its own
                // row, and stepping back from it gives the row before.
                ASSERT_EQ(layout.rowStartAt(start), start);
                if (i > 0) {
                    ASSERT_EQ(layout.previousRowStart(start), rows[i - 1]);
                }
                // Width: what is left after a hanging space fits, unless the row is one character.
                qreal x = 0;
                qint64 characters = 0;
                qint64 lastSpaceEnd = -1;
                for (qint64 pos = start; pos < end;) {
                    const Character c = characterAt(document, pos);
                    const bool space = c.codePoint == ' ' || c.codePoint == '\t';
                    // A space or tab that closes the row may hang past the width, so it is not
                    // measured. One further inside the row is.
                    if (!(space && pos + c.length == end)) {
                        // A tab's advance depends on where it starts, so x has to be summed from
                        // the row's start in order. Other characters are measured as the code
                        // point shown for them, which can differ from the one in the text.
                        x += c.codePoint == '\t' ? layout.advances().tabAdvance(x)
                                                 : layout.advances().advance(shownCodePoint(c.codePoint));
                        ++characters;
                    }
                    pos += c.length;
                    if (space) lastSpaceEnd = pos;
                }
                if (characters > 1) {
                    // The small allowance absorbs rounding in the sum of the advances.
                    ASSERT_LE(x, width + 1e-6) << "row at " << start;
                }
                // Words move whole: a row that ends inside a word has no space to break at.
                const bool endsInWord = end < document.lineEnd(line) && lastSpaceEnd != end;
                // If "aa bbb" broke at 5, the last space would end at 3, and the check fails,
                // because "bbb" could have moved down whole. A row of "w"s alone has no space,
                // keeps -1 and may break anywhere.
                if (endsInWord) {
                    ASSERT_EQ(lastSpaceEnd, -1) << "row at " << start << " broke a word it could have moved";
                }
            }
        }
    }
}

TEST(RowLayout, LongLinesWrapInSegmentsSoAnyRowIsFoundQuickly) {
    const qint64 segment = rawViewLimits::kWrapSegmentBytes;
    // The euro sign takes the bytes from segment - 1 to segment + 1, so the first segment boundary
    // falls on its second byte. The next character starts at segment + 2.
    QByteArray body = QByteArray(segment - 1, 'x') + "\xe2\x82\xac" + QByteArray(3 * segment, 'y');
    RawTextDocument document;
    document.setBody(body);
    RowLayout layout(document);
    layout.setWidth(400);
    // The segment boundary moves off the euro sign's continuation bytes to the next character.
    EXPECT_EQ(layout.rowStartAt(segment + 2), segment + 2);
    // Here the boundary falls between two "y"s and stays where it is. A row starts at each
    // boundary whatever the width, so a row deep in the line can be found without wrapping from
    // the line's start.
    EXPECT_EQ(layout.rowStartAt(2 * segment), 2 * segment);
    const qint64 deep = layout.rowStartAt(2 * segment + 5000);
    EXPECT_LE(deep, 2 * segment + 5000);
    EXPECT_GT(layout.rowEnd(deep), 2 * segment + 5000);
    // The end of the document belongs to the last row, after which there is none.
    EXPECT_EQ(layout.nextRowStart(layout.rowStartAt(document.size())), -1);
}

} // namespace
