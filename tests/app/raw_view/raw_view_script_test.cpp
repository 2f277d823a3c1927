// Text in every script: the raw view asked the same questions as Qt's stock editor (QPlainTextEdit) or
// Qt's own text layout, on one table of texts, and the answers compared.
//
// The fonts are named: Noto Sans with Debian's Noto fonts behind it (fonts-noto-core, fonts-noto-cjk from
// the test package list). Where a font is missing (the Windows build's tests see a fixed set) both sides
// fall back alike, so the comparisons hold on any font set.
#include "caret_stops.h"
#include "row_layout.h"
#include "script_texts.h"
#include "side_by_side_editors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QFont testFont() {
    return QFont(QStringLiteral("Noto Sans"), 10);
}

// A key's name; QTest::toString hands over a string the caller frees.
std::string keyName(Qt::Key key) {
    return std::unique_ptr<char[]>(QTest::toString(key)).get();
}

// The stock editor's caret stops, start to end.
std::vector<int> caretStops(QTextDocument& document) {
    std::vector<int> stops = {0};
    QTextCursor walker(&document);
    while (walker.movePosition(QTextCursor::NextCharacter))
        stops.push_back(walker.position());
    return stops;
}

// The caret after each of `presses` presses of `key`, starting at one end of the text.
struct Walk {
    const char* name;
    bool fromEnd;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Walk kWalks[] = {
    {"Right from the start", false, Qt::Key_Right, {}},
    {"Left from the start", false, Qt::Key_Left, {}},
    {"Right from the end", true, Qt::Key_Right, {}},
    {"Left from the end", true, Qt::Key_Left, {}},
    {"Ctrl+Right from the start", false, Qt::Key_Right, Qt::ControlModifier},
    {"Ctrl+Left from the start", false, Qt::Key_Left, Qt::ControlModifier},
    {"Ctrl+Right from the end", true, Qt::Key_Right, Qt::ControlModifier},
    {"Ctrl+Left from the end", true, Qt::Key_Left, Qt::ControlModifier},
};

TEST(RawViewBesideStockEditor, StopsTheCaretWhereTheStockEditorDoes) {
    SideBySide both(testFont());
    for (const ScriptText& text : scriptTexts()) {
        both.setText(text.text);
        for (const Walk& walk : kWalks) {
            SCOPED_TRACE(testing::Message() << text.name << ", " << walk.name);
            both.setCarets(walk.fromEnd ? int(text.text.size()) : 0);
            std::vector<int> stock;
            std::vector<int> ours;
            for (qsizetype i = 0; i <= text.text.size(); ++i) {
                both.press(walk.key, walk.modifiers);
                stock.push_back(both.stockCaret());
                ours.push_back(both.ourCaret());
            }
            EXPECT_EQ(ours, stock);
        }
    }
}

// At every caret stop: what Delete and Backspace leave and what Shift+Right and Shift+Left select.
TEST(RawViewBesideStockEditor, DeletesAndSelectsWholeClustersAsTheStockEditorDoes) {
    SideBySide both(testFont());
    for (const ScriptText& text : scriptTexts()) {
        both.setText(text.text);
        for (const int stop : caretStops(*both.stock.document())) {
            for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
                SCOPED_TRACE(testing::Message() << text.name << ", " << keyName(key) << " at " << stop);
                both.setText(text.text);
                both.setCarets(stop);
                both.press(key);
                EXPECT_EQ(both.ourText(), both.stockText());
                EXPECT_EQ(both.ourCaret(), both.stockCaret());
            }
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
                SCOPED_TRACE(testing::Message() << text.name << ", Shift+" << keyName(key) << " at " << stop);
                both.setText(text.text);
                both.setCarets(stop);
                both.press(key, Qt::ShiftModifier);
                EXPECT_EQ(QString::fromUtf8(both.ours.selectedText()),
                          both.stock.textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n"));
            }
        }
    }
}

// A double click selects the word Qt's editors select (QTextCursor::WordUnderCursor) at every caret stop
// (a click always gives one).
TEST(RawViewBesideStockEditor, FindsTheWordUnderTheCaretAsTheStockEditorDoes) {
    for (const ScriptText& text : scriptTexts()) {
        QTextDocument stock(text.text);
        RawTextDocument document;
        document.setBody(text.text.toUtf8());
        const CaretStops stops(document);
        for (const int index : caretStops(stock)) {
            SCOPED_TRACE(testing::Message() << text.name << " at " << index);
            QTextCursor cursor(&stock);
            cursor.setPosition(index);
            cursor.select(QTextCursor::WordUnderCursor);
            const auto [start, end] = stops.wordAt(text.text.left(index).toUtf8().size());
            EXPECT_EQ(QString::fromUtf8(document.bytes(start, end)), cursor.selectedText());
        }
    }
}

struct TypedKey {
    const char* name;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

TEST(RawViewBesideStockEditor, TypesWhatTheStockEditorTypes) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const std::vector<TypedKey> keys = {
        {"a letter", QStringLiteral("a"), {}},
        {"a shifted letter", QStringLiteral("A"), shift},
        {"an accented letter", QStringLiteral("\u00e9"), {}},
        {"an emoji outside the basic plane", QStringLiteral("\U0001F600"), {}},
        {"zero width non-joiner (Persian Shift+Space)", QStringLiteral("\u200c"), shift},
        {"zero width joiner", QStringLiteral("\u200d"), {}},
        {"right-to-left mark", QStringLiteral("\u200f"), {}},
        {"left-to-right mark", QStringLiteral("\u200e"), {}},
        {"a format character typed with Ctrl+Shift", QStringLiteral("\u200c"), ctrl | shift},
        {"a private-use character", QStringLiteral("\ue000"), {}},
        {"a private-use character outside the basic plane", QStringLiteral("\U000F0001"), {}},
        {"Arabic", QStringLiteral("\u0645"), {}},
        {"a Devanagari sign", QStringLiteral("\u094d"), {}},
        {"a CJK ideograph", QStringLiteral("\u4e2d"), {}},
        {"AltGr as Windows reports it", QStringLiteral("@"), ctrl | Qt::AltModifier},
        {"Ctrl with a letter", QStringLiteral("a"), ctrl},
        {"Ctrl+Shift with a letter", QStringLiteral("A"), ctrl | shift},
        {"a control character", QStringLiteral("\u0001"), {}},
        {"delete", QStringLiteral("\u007f"), {}},
        {"escape", QStringLiteral("\u001b"), {}},
        {"half a surrogate pair", QString(QChar(0xd83d)), {}},
        {"a no-break space", QStringLiteral("\u00a0"), {}},
    };
    SideBySide both(testFont());
    for (const TypedKey& key : keys) {
        SCOPED_TRACE(key.name);
        both.setText(QStringLiteral("xy"));
        both.stock.moveCursor(QTextCursor::NextCharacter);
        both.ours.setCaretPosition(1);
        both.send([&] { return QKeyEvent(QEvent::KeyPress, 0, key.modifiers, key.text); });
        EXPECT_EQ(both.ourText(), both.stockText());
    }
}

// Long lines: each text of the table six times over, and the texts the wrap went wrong on.
std::vector<ScriptText> longLines() {
    std::vector<ScriptText> lines;
    for (const ScriptText& text : scriptTexts()) {
        if (text.text.contains(QLatin1Char('\n'))) continue;
        lines.push_back({text.name, QStringList(6, text.text).join(QLatin1Char(' '))});
    }
    lines.push_back(
        {"a run of ZWJ families", QString(QStringLiteral("\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D"
                                                         "\U0001F466"))
                                      .repeated(30)});
    lines.push_back(
        {"Arabic first, then Latin", QStringLiteral("\u0644\u0644\u0639\u0645\u064A\u0644 Order 123, "
                                                    "\u0623\u062D\u0645\u062F in 2024. ")
                                         .repeated(6)});
    lines.push_back({"one long word", QStringLiteral("x").repeated(300)});
    return lines;
}

// The stock editor's rows: where QTextLayout starts the lines of a paragraph laid out as Qt's editors
// lay one out (wrapping at word boundaries or anywhere, the paragraph's own direction).
struct StockRows {
    QTextLayout layout;
    std::vector<int> starts;

    StockRows(const QString& text, qreal width) : layout(text, testFont()) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(kTabStopSpaces *
                                  QFontMetricsF(testFont()).horizontalAdvance(QLatin1Char(' ')));
        option.setTextDirection(QTextDocument(text).firstBlock().textDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            starts.push_back(line.textStart());
        }
        layout.endLayout();
    }
};

std::vector<int> ourRowStarts(const RawTextDocument& document, const RowLayout& layout) {
    std::vector<int> starts;
    for (qint64 row = 0; row >= 0; row = layout.nextRowStart(row))
        starts.push_back(int(QString::fromUtf8(document.bytes(0, row)).size()));
    return starts;
}

TEST(RawViewBesideStockEditor, WrapsWhereQtsLayoutWraps) {
    for (const ScriptText& text : longLines()) {
        RawTextDocument document;
        document.setBody(text.text.toUtf8());
        RowLayout layout(document);
        layout.setFont(testFont());
        for (const qreal width : {40.0, 150.0, 333.0, 502.0}) {
            SCOPED_TRACE(testing::Message() << text.name << " at width " << width);
            layout.setWidth(width);
            const std::vector<int> stock = StockRows(text.text, width).starts;
            EXPECT_EQ(ourRowStarts(document, layout), stock);
            // Asked for the end first, as Ctrl+End asks, the rows come from one layout of the whole line.
            RowLayout jumped(document);
            jumped.setFont(testFont());
            jumped.setWidth(width);
            jumped.rowStartAt(document.size());
            EXPECT_EQ(ourRowStarts(document, jumped), stock);
        }
    }
}

// Every row is drawn in its line's direction and aligned as in the stock editor: the caret shows where
// the stock editor shows it, at every caret stop of every row.
TEST(RawViewBesideStockEditor, DrawsEveryRowInItsLinesDirection) {
    SideBySide both(testFont());
    for (QWidget* widget : {static_cast<QWidget*>(&both.stock), static_cast<QWidget*>(&both.ours)})
        widget->resize(300, 1000);
    for (const ScriptText& text : longLines()) {
        both.setText(text.text);
        std::vector<int> stockRows;
        const QTextLayout* stockLayout = both.stock.document()->firstBlock().layout();
        for (int line = 0; line < stockLayout->lineCount(); ++line)
            stockRows.push_back(stockLayout->lineAt(line).textStart());
        EXPECT_EQ(ourRowStarts(both.ours.document(), both.ours.rows()), stockRows) << text.name;
        for (const int stop : caretStops(*both.stock.document())) {
            SCOPED_TRACE(testing::Message() << text.name << " at " << stop);
            both.setCarets(stop);
            const QRect ours = both.ours.inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const QRect stock = both.stock.cursorRect();
            EXPECT_NEAR(ours.x(), stock.x(), 1);
            EXPECT_NEAR(ours.center().y(), stock.center().y(), ours.height() / 2);
        }
    }
}

// The columns of `widget`'s viewport where `colour` is painted, as [first, last]; {-1, -1} for none.
std::pair<int, int> columnsPainted(QAbstractScrollArea& widget, QColor colour) {
    const QImage image = widget.viewport()->grab().toImage();
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != colour) continue;
            if (columns.first < 0) columns.first = x;
            columns.second = x;
            break;
        }
    }
    return columns;
}

// Multi-clause conversion: the input method marks the clause being converted with a format of its own,
// and both editors draw the pre-edit text with it.
TEST(RawViewBesideStockEditor, DrawsPreeditTextWithTheInputMethodsFormats) {
    SideBySide both(testFont());
    both.setText(QStringLiteral("ab"));
    both.setCarets(1);
    QTextCharFormat clause;
    clause.setBackground(QColor(255, 0, 0));
    QTextCharFormat rest;
    rest.setFontUnderline(true);
    const QString preedit = QStringLiteral("\u304b\u3093\u3058\u3078\u3093\u304b\u3093");
    both.send([&] {
        return QInputMethodEvent(preedit, {{QInputMethodEvent::TextFormat, 0, 3, rest},
                                           {QInputMethodEvent::TextFormat, 3, 4, clause},
                                           {QInputMethodEvent::Cursor, 3, 0, QVariant()}});
    });
    EXPECT_EQ(both.ourText(), QStringLiteral("ab"));
    const auto stock = columnsPainted(both.stock, QColor(255, 0, 0));
    const auto ours = columnsPainted(both.ours, QColor(255, 0, 0));
    ASSERT_GE(stock.first, 0);
    EXPECT_NEAR(ours.first, stock.first, 2);
    EXPECT_NEAR(ours.second, stock.second, 2);
}

} // namespace
