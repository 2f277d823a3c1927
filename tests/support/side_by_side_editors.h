#pragma once

// The raw view beside Qt's stock editor (QPlainTextEdit), set up alike: same font, size, tab stops and
// margins, so that both can be asked the same questions and shown the same keys.
#include "raw_text_view.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

constexpr int kTabStopSpaces = 8;

// The stock editor, with what it shows of the text made public.
struct StockEditor : QPlainTextEdit {
    using QPlainTextEdit::firstVisibleBlock;

    // The rows of every line, each line laid out first: the editor lays out only the lines it shows
    // or walks over, and counts any other line as one row.
    int layOutAllRows() const {
        int rows = 0;
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
            blockBoundingRect(block);
            rows += std::max(1, block.lineCount());
        }
        return rows;
    }
    int rowsKnown() const {
        int rows = 0;
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
            rows += std::max(1, block.lineCount());
        return rows;
    }

    // Where each row in sight is drawn in the viewport, top to bottom: its top and its baseline.
    struct Row {
        qreal top;
        qreal baseline;
    };
    std::vector<Row> shownRows() const {
        std::vector<Row> rows;
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const qreal blockTop = blockBoundingGeometry(block).translated(contentOffset()).top();
            if (blockTop >= viewport()->height()) break;
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (blockTop + line.y() + line.height() <= 0) continue;
                rows.push_back({blockTop + line.y(), blockTop + line.y() + line.ascent()});
            }
        }
        return rows;
    }

    // The UTF-16 index (a line end counting one) where the top row starts: the scroll bar counts rows,
    // a line not laid out yet as one.
    int topRowIndex() const {
        const QTextBlock top = firstVisibleBlock();
        int row = verticalScrollBar()->value();
        for (QTextBlock block = document()->firstBlock(); block.isValid() && block != top;
             block = block.next())
            row -= std::max(1, block.lineCount());
        const QTextLayout* layout = top.layout();
        return top.position() + layout->lineAt(std::clamp(row, 0, layout->lineCount() - 1)).textStart();
    }
};

struct SideBySide {
    StockEditor stock;
    RawTextView ours;

    explicit SideBySide(const QFont& font, QSize size = QSize(510, 186)) {
        for (QWidget* widget : {static_cast<QWidget*>(&stock), static_cast<QWidget*>(&ours)}) {
            widget->setFont(font);
            widget->resize(size);
            widget->show();
        }
        stock.setTabChangesFocus(true);
        // The view wraps every row and never scrolls sideways. The stock editor shows a horizontal scroll
        // bar where a wrapped row with a tab in a right-to-left line measures a pixel wider than the view
        // (with the widths Windows' fonts give), and that bar takes a row from its page; so it has none.
        stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view's tab stops are eight spaces apart; the stock editor's default is 80 pixels.
        stock.setTabStopDistance(kTabStopSpaces * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    }
    void resize(QSize size) {
        stock.resize(size);
        ours.resize(size);
    }
    void setText(const QString& text) {
        stock.setPlainText(text);
        ours.setBody(text.toUtf8());
    }
    // Sends each an event made by `make`.
    template <typename Make> void send(Make make) {
        auto forStock = make();
        auto forOurs = make();
        QApplication::sendEvent(&stock, &forStock);
        QApplication::sendEvent(&ours, &forOurs);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&stock, key, modifiers);
        QTest::keyClick(&ours, key, modifiers);
    }
    // The raw text: toPlainText() would turn no-break spaces into spaces.
    QString stockText() const {
        return stock.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    }
    QString ourText() const { return QString::fromUtf8(ours.text()); }

    // Positions as UTF-16 indexes with one for each line end, as the stock editor counts them.
    int stockCaret() const { return stock.textCursor().position(); }
    int ourIndex(qint64 pos) const {
        return int(QString::fromUtf8(ours.document().bytes(0, pos))
                       .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                       .size());
    }
    int ourCaret() const { return ourIndex(ours.caretPosition()); }
    qint64 ourPosition(int index) const {
        const QString before = stock.toPlainText().left(index);
        const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
        return ours.document().lineStart(before.count(QLatin1Char('\n'))) +
               before.mid(lineStart).toUtf8().size();
    }
    void setCarets(int index) {
        QTextCursor cursor = stock.textCursor();
        cursor.setPosition(index);
        stock.setTextCursor(cursor);
        ours.setCaretPosition(ourPosition(index));
    }
};
