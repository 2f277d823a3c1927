// The raw view as a user drives it: keys, mouse, clipboard, undo, scrolling, input methods, save.
#include "raw_text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The size is set before the body, so the body is wrapped at the width the test asks for. The
// caller owns the view, which has focus and its caret at 0. The wait for exposure is an EXPECT, so
// a window that is not exposed in time fails the test but the view is still returned.
std::unique_ptr<RawTextView> shownView(const QByteArray& body, QSize size = QSize(510, 186)) {
    auto view = std::make_unique<RawTextView>();
    view->resize(size);
    view->setBody(body);
    view->show();
    view->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

// One step of keyboard input: either a key code with modifiers or text to type. press() looks at
// the text first, so the key code counts only where the text is empty.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
};

// The key code stays 0 because the text alone decides what press() sends. The character passes
// through QLatin1Char, so it stands for one Latin-1 code, not for a byte of a UTF-8 sequence.
Key typed(char c) {
    return Key{0, Qt::NoModifier, QString(QLatin1Char(c))};
}

// The keys go out in order and each is handled before the next, so a later key acts on the caret
// and selection the earlier ones left.
void press(RawTextView& view, const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        if (!key.text.isEmpty())
            QTest::keyClicks(&view, key.text, key.modifiers);
        else
            QTest::keyClick(&view, Qt::Key(key.key), key.modifiers);
    }
}

// The expected text and the expected caret count line ends differently. text() gives each line end
// as CR LF, while the caret is a byte offset into the document, where an LF from the body still
// counts as one byte. In "Down keeps the column", the second line of "abc\ndef" starts at 4, Down
// lands at 5 and the typed character moves the caret to 6, though it would be 7 in the CR LF text.
struct KeyRow {
    const char* name;
    QByteArray body;
    std::vector<Key> keys;
    QByteArray text;
    qint64 caret;
};

// The rows also fix what counts as one step. In "a\r\nb" two Rights go 0, 1, 3, and Backspace then
// removes both bytes of the line end, back to 1. "é" is two bytes, so a dash typed after it leaves
// the caret at 3. Two letters typed in a row are undone together, and Left on a selection stops at
// its start, 2, instead of moving on to 1.
TEST(RawTextView, EditsWithTheKeyboard) {
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    const std::vector<KeyRow> rows = {
        {"typing lands at the caret", "abc", {{Qt::Key_Right}, {Qt::Key_Right}, typed('X')}, "abXc", 3},
        {"Backspace at the end", "abc", {{Qt::Key_End}, {Qt::Key_Backspace}}, "ab", 2},
        {"Delete at the start", "abc", {{Qt::Key_Delete}}, "bc", 0},
        {"a CR LF is one step and one deletion",
         "a\r\nb",
         {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Backspace}},
         "ab",
         1},
        {"a multi-byte character is one step", "\xc3\xa9x", {{Qt::Key_Right}, typed('-')}, "\xc3\xa9-x", 3},
        {"Enter splits the line with CR LF", "ab", {{Qt::Key_Right}, {Qt::Key_Return}}, "a\r\nb", 3},
        {"Down keeps the column",
         "abc\ndef",
         {{Qt::Key_Right}, {Qt::Key_Down}, typed('!')},
         "abc\r\nd!ef",
         6},
        {"Up from the first line goes to the start", "abc", {{Qt::Key_End}, {Qt::Key_Up}}, "abc", 0},
        {"Down from the last line goes to the end", "abc", {{Qt::Key_Down}}, "abc", 3},
        {"shift-selection is replaced by typing",
         "hello",
         {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, typed('J')},
         "Jllo",
         1},
        {"Home goes to the line start",
         "one\ntwo",
         {{Qt::Key_Down}, {Qt::Key_End}, {Qt::Key_Home}, typed('>')},
         "one\r\n>two",
         5},
        {"Ctrl+End and Ctrl+Home",
         "one\ntwo",
         {{Qt::Key_End, control}, typed('!'), {Qt::Key_Home, control}},
         "one\r\ntwo!",
         0},
        {"Ctrl+Right moves to the next word", "hello world", {{Qt::Key_Right, control}}, "hello world", 6},
        {"Ctrl+Left moves to the word start",
         "hello world",
         {{Qt::Key_End}, {Qt::Key_Left, control}},
         "hello world",
         6},
        {"Left collapses a selection to its start",
         "abcd",
         {{Qt::Key_End}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left}},
         "abcd",
         2},
        {"select all and delete", "one\ntwo", {{Qt::Key_A, control}, {Qt::Key_Delete}}, "", 0},
        {"undo takes back the typed word", "x", {typed('a'), typed('b'), {Qt::Key_Z, control}}, "x", 0},
        {"redo puts it back",
         "x",
         {typed('a'), typed('b'), {Qt::Key_Z, control}, {Qt::Key_Z, control | shift}},
         "abx",
         2},
    };
    // Each row gets a view of its own, so no undo history, selection or caret carries over from
    // the row before.
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto view = shownView(row.body);
        EXPECT_EQ(view->caretPosition(), 0);
        press(*view, row.keys);
        EXPECT_EQ(view->text(), row.text);
        EXPECT_EQ(view->caretPosition(), row.caret);
    }
}

// Row starts depend on the font, so the test compares positions with each other instead of with
// fixed offsets.
TEST(RawTextView, MovesThroughWrappedRowsAndPages) {
    // 40 words on one line wrap into many rows in a narrow view.
    QByteArray body;
    // Each round adds six bytes, 240 in all, with a space after each word where a row can break
    // and no line end.
    for (int i = 0; i < 40; ++i)
        body += "word" + QByteArray::number(i % 10) + " ";
    auto view = shownView(body, QSize(120, 80));
    QTest::keyClick(view.get(), Qt::Key_Down);
    const qint64 secondRow = view->caretPosition();
    EXPECT_GT(secondRow, 0);
    // Down from the last row goes to the end of the text, here 240. A caret below 239 therefore
    // shows that Down reached a second row, and that the line did wrap.
    EXPECT_LT(secondRow, body.size() - 1);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->caretPosition(), 0);

    QTest::keyClick(view.get(), Qt::Key_PageDown);
    // Both the view and the caret must move: the first row shown is no longer the top one, and the
    // caret is further down than a single Down took it.
    EXPECT_GT(view->topRowStart(), 0);
    EXPECT_GT(view->caretPosition(), secondRow);
    QTest::keyClick(view.get(), Qt::Key_PageUp);
    EXPECT_EQ(view->topRowStart(), 0);

    // End of a wrapped row stops before its last character, so the caret stays on that row.
    QTest::keyClick(view.get(), Qt::Key_End);
    // The offset where a row ends is also where the next one starts, so a caret placed there would
    // show on the next row. If the second row starts at 12, End stops at 11, before the space that
    // closes the first row.
    EXPECT_EQ(view->caretPosition(), secondRow - 1);
}

// A maximum of 0 means that there is nothing to scroll. The long body has 5000 lines, far more
// than fit in the view.
TEST(RawTextView, ShowsTheScrollBarOnlyWhenNeededAndFollowsCtrlEnd) {
    auto small = shownView("one\ntwo\nthree");
    EXPECT_EQ(small->verticalScrollBar()->maximum(), 0);

    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "line " + QByteArray::number(i) + "\r\n";
    auto view = shownView(many);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->caretPosition(), view->document().size());
    // The caret at the end of the document is not enough: the scroll bar must stand at its
    // maximum, and the caret's rectangle must lie wholly inside the viewport.
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_TRUE(view->viewport()->rect().contains(view->inputMethodQuery(Qt::ImCursorRectangle).toRect()));
    // Dragging the thumb back to the top shows the first line again.
    view->verticalScrollBar()->setValue(0);
    EXPECT_EQ(view->topRowStart(), 0);
    // setBody puts the caret and the view back at the start.
    view->setBody(many);
    EXPECT_EQ(view->caretPosition(), 0);
    EXPECT_EQ(view->topRowStart(), 0);
}

// Clicks go to the viewport, whose coordinates the points are in. A height of 10 falls in the
// first row.
TEST(RawTextView, SelectsWithTheMouse) {
    auto view = shownView("alpha beta gamma");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(view->caretPosition(), 16); // past the end of the text: its end
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
    EXPECT_EQ(view->caretPosition(), 0);
    const QFontMetrics metrics(view->font());
    // The x is measured with the view's own font, so that it falls between the "e" and the "t" of
    // "beta" whatever font is in use. The double click must then select the word without the
    // spaces around it.
    const int insideBeta = 4 + metrics.horizontalAdvance("alpha be");
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(insideBeta, 10));
    EXPECT_EQ(view->selectedText(), "beta");
}

// The body has a bare LF, but the clipboard gets CR LF, as text() gives it.
TEST(RawTextView, CopiesCutsAndPastesThroughTheClipboard) {
    auto view = shownView("one\ntwo");
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "one\r\ntwo");
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(view->isEmpty());
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    // The cut left the view empty and the caret at 0. Each paste leaves the caret after what it
    // put in, so the second text follows the first directly. One undo then takes back only the
    // second, as each paste is an undo step of its own.
    EXPECT_EQ(view->text(), "one\r\ntwoone\r\ntwo");
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->text(), "one\r\ntwo");
}

// The text a paste puts in at the top stays in sight, as typing it would, whether or not it ends in a
// line break; the caret stays in sight at its end.
TEST(RawTextView, KeepsAPastedTextInSight) {
    for (const QString& pasted : {QStringLiteral("{\n  \"a\": 1,\n  \"b\": 2\n}"),
                                  QStringLiteral("{\n  \"a\": 1,\n  \"b\": 2\n}\n")}) {
        SCOPED_TRACE(pasted.toStdString());
        auto view = std::make_unique<RawTextView>();
        // Set before the paste, so that the line end closing the second text makes a line of its
        // own. The caret must then reach that empty last line, as it has to stand at the
        // document's size.
        view->setKeepsFinalLineEnd(true);
        view->resize(510, 186);
        view->show();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(view->topRowStart(), 0);
        EXPECT_EQ(view->caretPosition(), view->document().size());
        EXPECT_TRUE(
            view->viewport()->rect().contains(view->inputMethodQuery(Qt::ImCursorRectangle).toRect()));
    }
}

TEST(RawTextView, OffersTheUsualEditActionsInItsContextMenu) {
    auto view = shownView("text");
    // The clipboard is shared with the other tests, and text left there would enable Paste. With
    // it empty, nothing selected and nothing to undo, only Select All can be used.
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
    EXPECT_EQ(enabled, QStringList({"Select All"}));
    view->selectAll();
    // The menu is built again after the selection is made, to read the enabled states as they are
    // now. reset() deletes the first menu, so its actions must not be used after this.
    menu.reset(view->createStandardContextMenu());
    QStringList all;
    // Each label gets "+" if enabled and "-" if not, so one comparison checks order, wording and
    // state.
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) all << action->text() + (action->isEnabled() ? "+" : "-");
    EXPECT_EQ(all, QStringList({"&Undo-", "&Redo-", "Cu&t+", "&Copy+", "&Paste-", "Delete+", "Select All+"}));
    for (QAction* action : menu->actions())
        if (action->text() == "Delete") action->trigger();
    EXPECT_TRUE(view->isEmpty());
}

// The body is a single line of 1 << 20 bytes. The surrounding text may hold at most 8192
// characters of it, so a query doesn't copy the whole line.
TEST(RawTextView, GivesInputMethodsABoundedWindowAndTakesTheirText) {
    auto view = shownView(QByteArray(1 << 20, 'j'));
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    const QString surrounding = view->inputMethodQuery(Qt::ImSurroundingText).toString();
    EXPECT_GT(surrounding.size(), 0);
    EXPECT_LE(surrounding.size(), 2 * 4096);
    // The cursor position is relative to the surrounding text, not to the document. With the caret
    // at the very end, it equals the length of that text.
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorPosition).toInt(), surrounding.size());

    auto small = shownView("ab");
    QInputMethodEvent preedit("ka", {});
    QApplication::sendEvent(small.get(), &preedit);
    EXPECT_EQ(small->text(), "ab"); // pre-edit text is shown, not inserted
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xe3\x81\x8b"));
    QApplication::sendEvent(small.get(), &commit);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // "a" and "b" would be read as part of \x8b. The committed character is three bytes long, so
    // the caret moves from 0 to 3.
    EXPECT_EQ(small->text(), "\xe3\x81\x8b"
                             "ab");
    EXPECT_EQ(small->caretPosition(), 3);
}

TEST(RawTextView, GivesScreenReadersTheEditableText) {
    auto view = shownView(QByteArray("first\n") + QByteArray(1 << 20, 'k'));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.get());
    // These are ASSERTs because the lines below call through the pointers, and a null one would
    // crash the whole test program.
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->textInterface(), nullptr);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().multiLine);
    // The value is the first line alone, where the caret is, and not the megabyte line after it.
    EXPECT_EQ(accessible->text(QAccessible::Value), "first");
    accessible->editableTextInterface()->insertText(5, "!");
    EXPECT_EQ(view->text().left(8), "first!\r\n");
    accessible->textInterface()->setCursorPosition(2);
    EXPECT_EQ(view->caretPosition(), 2);

    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(accessible->textInterface()->characterCount(), 7 + (1 << 20));
    EXPECT_EQ(accessible->textInterface()->text(4, 10), "t!\nkkk");
}

// The body mixes LF, a lone CR and a byte that is not valid UTF-8. Each line end is saved as CR
// LF, the lone CR included, while 0xff comes out as it went in and not as a replacement character.
TEST(RawTextView, SavesWhatTheUserEditedAndKeepsUntouchedBytes) {
    auto view = shownView("bad \xff byte\nline two\rthree\n");
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_End);
    QTest::keyClicks(view.get(), "!");
    QByteArray saved;
    QBuffer buffer(&saved);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(view->writeForSave(buffer));
    EXPECT_EQ(saved, "bad \xff byte\r\nline two!\r\nthree\r\n");

    view->clear();
    QByteArray empty;
    QBuffer emptyBuffer(&empty);
    emptyBuffer.open(QIODevice::WriteOnly);
    // An emptied view still saves with success, and writes no bytes.
    ASSERT_TRUE(view->writeForSave(emptyBuffer));
    EXPECT_TRUE(empty.isEmpty());
}

// The first 256 bytes hold each byte value once, among them NUL, the control characters, both line
// end bytes and bytes that are not valid UTF-8. The long run after them makes many wrapped rows.
// grab() paints at once, first at the top with everything selected, then at the end of the text.
TEST(RawTextView, PaintsAnyBytesWithoutTrouble) {
    QByteArray body;
    for (int i = 0; i < 256; ++i)
        body.append(char(i));
    body += QByteArray(100000, 'x');
    auto view = shownView(body);
    view->selectAll();
    EXPECT_FALSE(view->grab().isNull());
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(view->grab().isNull());
}

} // namespace
