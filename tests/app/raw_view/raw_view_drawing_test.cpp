// What the raw view draws, beside what Qt's stock editor (QPlainTextEdit) draws for the same text, font
// and width: row by row, the runs of text each row draws and where. Each row's text must be drawn once,
// on its own row, where the stock editor draws it in its row.
//
// The font is named: Noto Sans, with Debian's Noto fonts behind it for the other scripts (fonts-noto-core,
// fonts-noto-cjk, fonts-noto-color-emoji from the test package list); without it the test is skipped.
#include "drawn_text.h"
#include "script_texts.h"
#include "side_by_side_editors.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kFontFamily = QStringLiteral("Noto Sans");

struct DrawnText {
    std::string name;
    QString text;
};

std::vector<DrawnText> drawnTexts() {
    std::vector<DrawnText> texts;
    for (const ScriptText& text : scriptTexts()) {
        texts.push_back({text.name, text.text});
        if (!text.text.contains(QLatin1Char('\n')))
            texts.push_back({text.name + std::string(", six times over"),
                             QStringList(6, text.text).join(QLatin1Char(' '))});
    }
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    texts.push_back({"ASCII rows, then CJK in a later row", words + QStringLiteral("end 日本 x")});
    texts.push_back({"typographic quotes, dashes and signs",
                     QStringLiteral("He said “yes” – then ‘no’ — and paid 5 € … ").repeated(5)});
    texts.push_back(
        {"emoji and ZWJ sequences in a long line",
         QStringLiteral("ok 👍🏽 fine 👩‍👩‍👧‍👦 home 🏳️‍🌈 ").repeated(8)});
    texts.push_back({"a right-to-left line with Latin, then a left-to-right line",
                     QStringLiteral("שלום עולם hello world 123 ").repeated(6) + QLatin1Char('\n') +
                         QStringLiteral("left “to” right, 日本語 and שלום ").repeated(6)});
    // Digits and punctuation take their direction from the strong characters around them and brackets from
    // their pair, which may lie rows away.
    texts.push_back({"a right-to-left line whose rows of numbers follow a Latin word",
                     QStringLiteral("שלום abc ") + QStringLiteral("12345 – 678 … ").repeated(6) +
                         QStringLiteral("{\"key\": 12} x שלום")});
    texts.push_back({"a right-to-left line with a bracket pair across rows, after a Latin word",
                     QStringLiteral("שלום x {\"key\": ") + QStringLiteral("12345 – ").repeated(10) +
                         QStringLiteral("12}’ãשלום{\"key\": 12} 中文")});
    texts.push_back(
        {"a left-to-right line whose rows of numbers follow an Arabic word",
         QStringLiteral("abc مرحبا ") + QStringLiteral("12345 – 678 ").repeated(6) + QStringLiteral("x")});
    texts.push_back({"JSON with quotes and CJK",
                     QStringLiteral("{\"name\": \"Ünïcödé – “quoted” 名前\", \"list\": [1, 2, 3], "
                                    "\"note\": \"très long texte … 長いテキスト\"}")
                         .repeated(4)});
    texts.push_back({"tabs in wrapped lines", QStringLiteral("key\tvalue\t“x”\t日本\t").repeated(12)});
    // Longer than one wrap segment: its first screen.
    texts.push_back(
        {"a line longer than a wrap segment", QStringLiteral("segment “text” 日本語 — ").repeated(700)});
    return texts;
}

std::string describe(const std::vector<DrawnRow>& rows) {
    std::string text;
    for (const DrawnRow& row : rows)
        text += "  at " + std::to_string(row.baseline) + ": " + row.text().toStdString() + "\n";
    return text;
}

// Each row drawn as the stock editor draws its row: the same text over the same stretch, with the same
// baseline inside the row; and no two rows overlap that do not overlap there.
TEST(RawViewDrawing, DrawsEachRowOnceWhereTheStockEditorDrawsIt) {
    if (!QFontDatabase::hasFamily(kFontFamily))
        GTEST_SKIP() << "the font " << kFontFamily.toStdString() << " is not installed";
    SideBySide both(QFont(kFontFamily, 10));
    const qreal rowHeight = std::ceil(both.ours.rows().lineSpacing());
    for (const DrawnText& text : drawnTexts()) {
        for (const int width : {120, 333, 510}) {
            SCOPED_TRACE(testing::Message() << text.name << " at width " << width);
            both.resize(QSize(width, 600));
            both.setText(text.text);
            const std::vector<DrawnRow> stock = drawnRows(*both.stock.viewport());
            const std::vector<DrawnRow> ours = drawnRows(*both.ours.viewport());
            const std::vector<StockEditor::Row> stockPlaces = both.stock.shownRows();
            // A text taller than the view is compared as far as both show whole rows: the stock
            // editor's rows of CJK text are a pixel taller, so it shows fewer.
            const bool allShown = both.stock.verticalScrollBar()->maximum() == 0;
            const std::size_t compared = allShown ? stock.size() : stock.size() - 1;
            if (allShown || ours.size() < compared) {
                EXPECT_EQ(ours.size(), stock.size()) << "ours:\n"
                                                     << describe(ours) << "stock:\n"
                                                     << describe(stock);
                if (ours.size() != stock.size()) continue;
            }
            for (std::size_t i = 0; i < compared; ++i) {
                SCOPED_TRACE(testing::Message() << "row " << i << ": " << stock[i].text().toStdString());
                // The runs may be cut differently (a row laid out alone is one run where the stock
                // editor's paragraph has several), the ink may not.
                EXPECT_EQ(ours[i].text().toStdString(), stock[i].text().toStdString());
                EXPECT_NEAR(ours[i].ink.left(), stock[i].ink.left(), 1);
                EXPECT_NEAR(ours[i].ink.right(), stock[i].ink.right(), 1);
                const qreal ourTop = both.ours.firstRowY() + qreal(i) * rowHeight;
                // The stock editor's row may be a little taller than the row alone: punctuation after
                // CJK is shaped with the CJK text, whose font stands higher.
                EXPECT_NEAR(ours[i].baseline - ourTop, stock[i].baseline - stockPlaces.at(i).top, 1.5);
                if (i + 1 < compared && ours[i].ink.intersects(ours[i + 1].ink)) {
                    EXPECT_TRUE(stock[i].ink.intersects(stock[i + 1].ink)) << "overlaps the next row";
                }
            }
        }
    }
}

} // namespace
