// Seeded random editing, done alike in the raw view and in Qt's stock editor (QPlainTextEdit): random
// texts from a pool of every class of character the view treats apart, random sizes and random keys
// (typing, pasting one and many lines, Delete, Backspace, undo, redo, Ctrl+Home/End, Page Up/Down, arrows
// with and without Shift, a resize, a new body). After each step both must show the same text, caret,
// selection, first row and rows drawn.
//
// The test command runs a few hundred steps; fuzz/raw_view_side_by_side.sh runs more, for as long as one
// asks, through these variables: QUOVIX_SIDE_BY_SIDE_SEED (the first seed), QUOVIX_SIDE_BY_SIDE_STEPS
// (steps per seed) and QUOVIX_SIDE_BY_SIDE_SECONDS (seeds one after another until the time is up). A
// difference names its seed and step, so it can become a row of the tests.
//
// The font is Noto Sans CJK JP, whose rows are as tall as those of the other scripts' Noto fonts, so both
// editors fit the same rows in a page; without it the test is skipped.
#include "drawn_text.h"
#include "side_by_side_editors.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

const QString kFontFamily = QStringLiteral("Noto Sans CJK JP");

// On Windows the emoji font is named, so that an emoji is drawn from it whatever script the text before it
// is in: Qt's offscreen platform there falls back by script, and an emoji after Korean or Hebrew text would
// get another font's glyphs (the CJK font's empty boxes, two for a flag), one after Latin text the emoji
// font's, so a row starting at the emoji would wrap otherwise than in its line. On Linux the fallback
// fontconfig gives is left as it is.
QFont testFont() {
    QFont font(kFontFamily, 10);
#ifdef Q_OS_WIN
    font.setFamilies({kFontFamily, QStringLiteral("Noto Color Emoji")});
#endif
    return font;
}

// Typed as they are; a text is made of them, with spaces and tabs between.
const QStringList kPieces = {
    QStringLiteral("word"),
    QStringLiteral("JSON"),
    QStringLiteral("{\"key\": 12}"),
    QStringLiteral("é"),
    QStringLiteral("ã"),
    QStringLiteral("’"),
    QStringLiteral("“quoted”"),
    QStringLiteral("—"),
    QStringLiteral("–"),
    QStringLiteral("…"),
    QStringLiteral("€"),
    QStringLiteral("😀"),
    QStringLiteral("👩‍👩‍👧‍👦"),
    QStringLiteral("🇯🇵"),
    QStringLiteral("日本語"),
    QStringLiteral("中文"),
    QStringLiteral("한국어"),
    QStringLiteral("שלום"),
    QStringLiteral("עולם"),
    QStringLiteral("مرحبا"),
    QStringLiteral("بالعالم"),
    QStringLiteral("12345"),
    QStringLiteral("x"),
};

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The rows drawn whose baseline is in the viewport: the stock editor also draws the row above its first
// row, whose descenders may reach into sight. The last row may show in part, and the stock editor draws
// a cut row's runs only where they reach into sight.
std::vector<DrawnRow> rowsInSight(QAbstractScrollArea& editor) {
    std::vector<DrawnRow> rows = drawnRows(*editor.viewport());
    const int height = editor.viewport()->height();
    rows.erase(
        std::remove_if(rows.begin(), rows.end(),
                       [height](const DrawnRow& row) { return row.baseline < 0 || row.baseline > height; }),
        rows.end());
    return rows;
}

class RandomSession {
public:
    RandomSession(SideBySide& both, quint32 seed) : m_both(both), m_random(seed) {}

    // The first difference in `steps` steps, if any.
    std::optional<std::string> run(int steps) {
        m_both.resize(randomSize());
        m_both.setText(randomText());
        std::string action = "the first body";
        for (int step = 0; step <= steps; ++step) {
            if (step > 0) action = doRandomStep();
            // The stock editor lays out and sets its scroll bar as its events come.
            QApplication::processEvents();
            std::optional<std::string> difference = followStockScrollingWhereItFails();
            if (!difference) difference = compare();
            if (difference) return "step " + std::to_string(step) + " (" + action + "): " + *difference;
        }
        return std::nullopt;
    }

private:
    int below(int limit) { return int(m_random.bounded(quint32(limit))); }
    QSize randomSize() { return QSize(100 + below(420), 60 + below(240)); }
    QString randomLine() {
        QString line;
        for (int pieces = below(30); pieces > 0; --pieces) {
            line += kPieces.at(below(int(kPieces.size())));
            const int gap = below(10);
            if (gap < 6) line += QLatin1Char(' ');
            if (gap == 6) line += QLatin1Char('\t');
        }
        return line;
    }
    QString randomText() {
        QStringList lines;
        for (int count = 1 + below(20); count > 0; --count)
            lines << randomLine();
        return lines.join(QLatin1Char('\n'));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { m_both.press(key, modifiers); }
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
    }

    // The stock editor groups typed text and line breaks into undo steps in its own way; where the
    // steps differ, both start afresh from its text, and the step is compared as a new body.
    std::string undoOrRedo(Qt::KeyboardModifiers modifiers, const char* name) {
        press(Qt::Key_Z, modifiers);
        if (m_both.ourText() == m_both.stockText())
            return m_both.ourCaret() == m_both.stockCaret() ? name : name + followStockCaret();
        m_both.setText(m_both.stock.toPlainText());
        return std::string(name) + ", grouped otherwise, then the stock editor's text as a new body";
    }

    // Up, Down, Page Up and Page Down may land elsewhere than the stock editor's caret: a cluster or two
    // away where a row is laid out alone or in another direction than its paragraph, a row away where
    // the stock editor pages from a caret height or column it kept from earlier keys. Undo may put the
    // caret elsewhere in the text it restores. The caret and selection then follow the stock editor's,
    // so the steps after still compare scrolling and drawing (a page key's scrolling is compared).
    std::string followStockCaret() {
        const QTextCursor cursor = m_both.stock.textCursor();
        m_both.ours.setSelection(m_both.ourPosition(cursor.anchor()), m_both.ourPosition(cursor.position()));
        return ", landing elsewhere, then the stock editor's caret";
    }

    // Two cases where the stock editor's scrolling is no oracle, and ours must keep the caret in sight
    // instead: where it scrolled over lines it had not laid out (after a paste, say), it counted each as
    // one row, so where it scrolled to is a guess; and where the rows wrap anew (a resize, or the scroll
    // bar appearing after a paste), it keeps its top row and may leave the caret out of sight, where a
    // user would not want it. The stock editor is then scrolled to our first row, so that the steps
    // after compare from there.
    std::optional<std::string> followStockScrollingWhereItFails() {
        const int guessed = m_both.stock.rowsKnown();
        const bool guessedRows = m_both.stock.layOutAllRows() != guessed;
        if (!guessedRows && inSight(m_both.stock, m_both.stock.cursorRect())) return std::nullopt;
        if (!inSight(m_both.ours, m_both.ours.inputMethodQuery(Qt::ImCursorRectangle).toRect()))
            return guessedRows ? "the caret is out of sight after the stock editor's guess"
                               : "the caret is out of sight, as in the stock editor";
        int topRow = 0;
        for (qint64 row = 0; row < m_both.ours.topRowStart(); row = m_both.ours.rows().nextRowStart(row))
            ++topRow;
        // From the side ours came from: scrolled down into a line, a top row that continues it shows a
        // pixel lower.
        const bool cameDown = m_both.ours.topRowStart() > 0 && m_both.ours.firstRowY() > 0;
        m_both.stock.verticalScrollBar()->setValue(cameDown ? topRow - 1 : topRow + 1);
        m_both.stock.verticalScrollBar()->setValue(topRow);
        return std::nullopt;
    }
    static bool inSight(const QAbstractScrollArea& editor, const QRect& caret) {
        return caret.top() >= 0 && caret.bottom() < editor.viewport()->height();
    }

    std::string pressAndFollowCaret(Qt::Key key, const std::string& name) {
        press(key);
        return m_both.ourCaret() == m_both.stockCaret() ? name : name + followStockCaret();
    }

    std::string doRandomStep() {
        switch (below(17)) {
        case 0: {
            const QString piece = kPieces.at(below(int(kPieces.size())));
            m_both.send([&] { return QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, piece); });
            return "type " + piece.toStdString();
        }
        case 1: press(Qt::Key_Return); return "Enter";
        case 2: paste(randomLine()); return "paste a line";
        case 3: {
            QString text = randomText();
            if (below(2) == 0) text += QLatin1Char('\n');
            paste(text);
            return "paste lines";
        }
        case 4: press(Qt::Key_Delete); return "Delete";
        case 5: press(Qt::Key_Backspace); return "Backspace";
        case 6: return undoOrRedo(Qt::ControlModifier, "undo");
        case 7: return undoOrRedo(Qt::ControlModifier | Qt::ShiftModifier, "redo");
        case 8: press(Qt::Key_Home, Qt::ControlModifier); return "Ctrl+Home";
        case 9: press(Qt::Key_End, Qt::ControlModifier); return "Ctrl+End";
        case 10: return pressAndFollowCaret(Qt::Key_PageDown, "Page Down");
        case 11: return pressAndFollowCaret(Qt::Key_PageUp, "Page Up");
        case 12:
        case 13: {
            const std::pair<Qt::Key, const char*> keys[] = {
                {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}};
            const auto [key, name] = keys[below(4)];
            const bool shift = below(2) == 0;
            press(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
            const std::string action = std::string(shift ? "Shift+" : "") + name;
            if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
                (m_both.ourCaret() != m_both.stockCaret() ||
                 m_both.ours.hasSelection() != m_both.stock.textCursor().hasSelection()))
                return action + followStockCaret();
            return action;
        }
        case 14: {
            const QSize size = randomSize();
            m_both.resize(size);
            return "resize to " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        }
        case 15: m_both.setText(randomText()); return "a new body";
        default: press(Qt::Key_End); return "End";
        }
    }

    std::optional<std::string> compare() const {
        const auto differ = [](const char* what, const auto& ours, const auto& stock) {
            return std::string(what) + ": ours " + ours + ", stock " + stock;
        };
        const auto number = [](int n) { return std::to_string(n); };
        const QString stockText = m_both.stockText();
        if (m_both.ourText() != stockText) return "the texts differ";
        if (m_both.ourCaret() != m_both.stockCaret())
            return differ("caret", number(m_both.ourCaret()), number(m_both.stockCaret()));
        const QTextCursor cursor = m_both.stock.textCursor();
        const int ourStart = m_both.ourIndex(m_both.ours.selectionStart());
        const int ourEnd = m_both.ourIndex(m_both.ours.selectionEnd());
        if (ourStart != cursor.selectionStart() || ourEnd != cursor.selectionEnd())
            return differ("selection", number(ourStart) + "-" + number(ourEnd),
                          number(cursor.selectionStart()) + "-" + number(cursor.selectionEnd()));
        const int ourTop = m_both.ourIndex(m_both.ours.topRowStart());
        if (ourTop != m_both.stock.topRowIndex())
            return differ("first shown row", number(ourTop), number(m_both.stock.topRowIndex()));
        const std::vector<DrawnRow> ours = rowsInSight(m_both.ours);
        const std::vector<DrawnRow> stock = rowsInSight(m_both.stock);
        if (ours.size() != stock.size())
            return differ("rows drawn", number(int(ours.size())), number(int(stock.size())));
        // Runs may be cut differently, and the spaces between them drawn with either.
        const auto inked = [](const DrawnRow& row) { return row.text().remove(QLatin1Char(' ')); };
        for (std::size_t i = 0; i + 1 < ours.size(); ++i)
            if (inked(ours[i]) != inked(stock[i]) || std::abs(ours[i].baseline - stock[i].baseline) > 1.5)
                return differ(("row " + number(int(i))).c_str(),
                              ours[i].text().toStdString() + " at " + number(int(ours[i].baseline)),
                              stock[i].text().toStdString() + " at " + number(int(stock[i].baseline)));
        return std::nullopt;
    }

    SideBySide& m_both;
    QRandomGenerator m_random;
};

// A pair of its own for each test, made after the application object and gone before it.
std::unique_ptr<SideBySide> sideBySideEditors() {
    auto both = std::make_unique<SideBySide>(testFont());
    // As the body editor: a final line end is a line of its own, as in the stock editor.
    both->ours.setKeepsFinalLineEnd(true);
    return both;
}

TEST(RawViewSideBySide, EditsScrollsAndDrawsAsTheStockEditorUnderRandomKeys) {
    if (!QFontDatabase::hasFamily(kFontFamily))
        GTEST_SKIP() << "the font " << kFontFamily.toStdString() << " is not installed";
    const quint32 firstSeed = quint32(environmentNumber("QUOVIX_SIDE_BY_SIDE_SEED", 1));
    const int steps = environmentNumber("QUOVIX_SIDE_BY_SIDE_STEPS", 40);
    const int seconds = environmentNumber("QUOVIX_SIDE_BY_SIDE_SECONDS", 0);
    const quint32 seeds = seconds > 0 ? std::numeric_limits<quint32>::max() : 10;
    const std::unique_ptr<SideBySide> editors = sideBySideEditors();
    SideBySide& both = *editors;
    QElapsedTimer clock;
    clock.start();
    for (quint32 seed = firstSeed; seed - firstSeed < seeds; ++seed) {
        if (seconds > 0 && clock.elapsed() >= seconds * 1000LL) break;
        if (const std::optional<std::string> difference = RandomSession(both, seed).run(steps))
            ADD_FAILURE() << "seed " << seed << ", " << *difference;
    }
}

// Seeds that once differed, each run to the step where it did.
TEST(RawViewSideBySide, SeedsThatOnceDifferedNowAgree) {
    if (!QFontDatabase::hasFamily(kFontFamily))
        GTEST_SKIP() << "the font " << kFontFamily.toStdString() << " is not installed";
    struct FoundSeed {
        quint32 seed;
        int steps;
        const char* fault;
    };
    const FoundSeed found[] = {
        {1002, 13, "End onto the row the top margin pushes out of sight: the caret stayed under the view"},
        {1035, 28, "Ctrl+End onto the row the top margin pushes out of sight"},
        {1051, 11, "a paste ending on the row the top margin pushes out of sight"},
        {1036, 28, "Delete after the view narrowed: the caret was left out of sight"},
        {1038, 25, "a paste whose scroll bar narrows the view, so that its rows wrap anew below the caret"},
        {1058, 6, "Delete after a paste whose scroll bar narrowed the view"},
        {1043, 1, "a paste of lines whose scroll bar narrows the view"},
        {1012, 32, "a resize that wraps the caret's row below the view"},
        {1014, 12, "a resize that wraps the caret's row below the view"},
        {1004, 24, "Page Down with the end in sight, a row short of the last page: the view stayed"},
        {1037, 15, "Page Down with the end in sight, a row short of the last page"},
        {1009, 44, "Page Down near the last page"},
        {1042, 42, "Page Down near the last page"},
        {1005, 38, "Page Down with the last row and the margin below it in sight: the view stays"},
        {1013, 28, "Page Down with the last row and the margin below it in sight"},
        {1021, 48, "Page Down with the last row and the margin below it in sight"},
        {1046, 51, "Page Down with the last row in sight but not the margin below it: the view goes down"},
        {1007, 14,
         "Page Down into a wrapped line: its top row shows a pixel down, so one row fewer is in sight"},
        {1056, 12, "a paste that scrolls down into a wrapped line"},
        {1033, 7, "a resize after scrolling down into a wrapped line"},
        {1040, 23, "a resize after scrolling down into a wrapped line"},
    };
    const std::unique_ptr<SideBySide> editors = sideBySideEditors();
    SideBySide& both = *editors;
    for (const FoundSeed& row : found)
        if (const std::optional<std::string> difference = RandomSession(both, row.seed).run(row.steps))
            ADD_FAILURE() << "seed " << row.seed << " (" << row.fault << "), " << *difference;
}

} // namespace
