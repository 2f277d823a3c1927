// Word wrap of the raw view: rows tile the lines, keep characters whole, are found quickly in long lines
// and stay right through edits. Where rows break is compared with Qt's own layout in
// raw_view_script_test.cpp.
#include "raw_text_document.h"
#include "raw_view_limits.h"
#include "row_layout.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<qint64> allRowStarts(const RowLayout& layout) {
    std::vector<qint64> rows;
    for (qint64 row = 0; row >= 0; row = layout.nextRowStart(row))
        rows.push_back(row);
    return rows;
}

TEST(RowLayout, BreaksAfterSpacesAndLetsAnOverflowingSpaceHang) {
    RawTextDocument document;
    document.setBody("aa bb cc");
    RowLayout layout(document);
    const QFontMetricsF metrics(layout.font());
    layout.setWidth(metrics.horizontalAdvance("aa bb") + 0.5);
    EXPECT_EQ(allRowStarts(layout), (std::vector<qint64>{0, 6}));
    layout.setWidth(metrics.horizontalAdvance("aa bb cc") + 1);
    EXPECT_EQ(allRowStarts(layout), (std::vector<qint64>{0}));
    // Narrower than one word: the word breaks where it stops fitting.
    layout.setWidth(metrics.horizontalAdvance("a") + 0.5);
    EXPECT_EQ(allRowStarts(layout), (std::vector<qint64>{0, 1, 3, 4, 6, 7}));
}

struct WrapCase {
    const char* name;
    QByteArray body;
};

TEST(RowLayout, RowsTileLinesAndKeepCharactersWhole) {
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
                if (document.lineEnd(line) > document.lineStart(line)) {
                    ASSERT_GT(end, start) << "an empty row";
                    ASSERT_EQ(layout.rowStartAt(end - 1), start);
                }
                // Tiling: the next row starts where this one ends, or at the next line.
                if (i + 1 < rows.size()) {
                    ASSERT_EQ(rows[i + 1], end < document.lineEnd(line) ? end : document.lineStart(line + 1));
                }
                ASSERT_EQ(layout.rowStartAt(start), start);
                if (i > 0) {
                    ASSERT_EQ(layout.previousRowStart(start), rows[i - 1]);
                }
            }
        }
    }
}

TEST(RowLayout, LongLinesWrapInSegmentsSoAnyRowIsFoundQuickly) {
    const qint64 segment = rawViewLimits::kWrapSegmentBytes;
    // A euro sign and an accented letter (e and a combining acute) across two segment boundaries.
    QByteArray body = QByteArray(segment - 1, 'x') + "\xe2\x82\xac" + QByteArray(segment - 3, 'y') +
                      "e\xcc\x81" + QByteArray(2 * segment, 'z');
    RawTextDocument document;
    document.setBody(body);
    RowLayout layout(document);
    layout.setWidth(400);
    // The first boundary moves off the euro sign's continuation bytes to the next character, the second
    // past the accent that belongs to the e before it.
    EXPECT_EQ(layout.rowStartAt(segment + 2), segment + 2);
    EXPECT_EQ(layout.rowStartAt(2 * segment + 2), 2 * segment + 2);
    const qint64 deep = layout.rowStartAt(3 * segment + 5000);
    EXPECT_LE(deep, 3 * segment + 5000);
    EXPECT_GT(layout.rowEnd(deep), 3 * segment + 5000);
    EXPECT_EQ(layout.nextRowStart(layout.rowStartAt(document.size())), -1);
}

// The rows kept from earlier walks are those a fresh layout finds, whatever the edit.
TEST(RowLayout, EditsLeaveTheRowsAFreshLayoutFinds) {
    QByteArray longLine;
    for (int i = 0; i < 900; ++i)
        longLine += "word" + QByteArray::number(i % 97) + (i % 7 ? " " : "-");
    const QByteArray body = "short line\n" + longLine + "\n" + longLine.left(3000) + "\nlast line";
    const struct {
        const char* name;
        qint64 from;
        qint64 to;
        QByteArray inserted;
    } edits[] = {
        {"a word typed into the first line", 5, 5, "inserted "},
        {"a long word into the long line", 2000, 2000, QByteArray(300, 'q')},
        {"a line end into the long line", 4000, 4000, "\n"},
        {"a stretch of the long line removed", 1500, 2500, ""},
        {"across two lines", 100, 7000, "x"},
        {"right-to-left text at the start of a line", 11, 11, "\xd7\xa9\xd7\x9c "},
        {"at the end", -1, -1, " the end"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        RawTextDocument document;
        document.setBody(body);
        RowLayout layout(document);
        layout.setWidth(250);
        allRowStarts(layout); // every segment walked before the edit
        const qint64 from = edit.from < 0 ? document.size() : edit.from;
        const qint64 to = edit.to < 0 ? document.size() : edit.to;
        document.replace(from, to, edit.inserted);
        layout.textChanged(document.lastChange());
        RowLayout fresh(document);
        fresh.setWidth(250);
        EXPECT_EQ(allRowStarts(layout), allRowStarts(fresh));
    }
}

} // namespace
