// The raw view's editing: keys, mouse, clipboard, context menu and input methods.
#include "raw_text_view.h"

#include "row_walk.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextLayout>

#include <algorithm>

namespace {

const char* const kUndoText = QT_TRANSLATE_NOOP("RawTextView", "&Undo");
const char* const kRedoText = QT_TRANSLATE_NOOP("RawTextView", "&Redo");
const char* const kCutText = QT_TRANSLATE_NOOP("RawTextView", "Cu&t");
const char* const kCopyText = QT_TRANSLATE_NOOP("RawTextView", "&Copy");
const char* const kPasteText = QT_TRANSLATE_NOOP("RawTextView", "&Paste");
const char* const kDeleteText = QT_TRANSLATE_NOOP("RawTextView", "Delete");
const char* const kSelectAllText = QT_TRANSLATE_NOOP("RawTextView", "Select All");

// A character a keystroke may type: what Qt's editors accept from the keyboard (printable characters,
// format characters such as ZWNJ, ZWJ and the direction marks, private-use characters), never a control
// character or half a surrogate pair.
bool isTypableCharacter(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return QChar::isPrint(c) || category == QChar::Other_Format || category == QChar::Other_PrivateUse;
}

// Text a key press types, by the rule of Qt's editors: Ctrl and Ctrl+Shift type nothing (they are
// commands), except a format character first, which some layouts type with Ctrl+Shift; AltGr, which
// Windows reports as Ctrl+Alt, types. Unlike those editors the view judges every character of the text,
// so no control character gets in behind a printable one, and a tab moves the focus instead.
bool isTypedText(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty()) return false;
    const Qt::KeyboardModifiers held = key.modifiers();
    const bool command = held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier);
    if (command && QChar::category(text.front().unicode()) != QChar::Other_Format) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isSurrogate(c)) {
            if (!text.at(i).isHighSurrogate() || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!isTypableCharacter(c)) return false;
    }
    return true;
}

constexpr QKeySequence::StandardKey kEditingKeys[] = {QKeySequence::Undo,  QKeySequence::Redo,
                                                      QKeySequence::Cut,   QKeySequence::Copy,
                                                      QKeySequence::Paste, QKeySequence::SelectAll};

} // namespace

// Editing ----------------------------------------------------------------------------------------------

void RawTextView::afterChange(qint64 caret) {
    // Keep the top row where it was in the text: shift it past the change, or snap it to the change.
    const RawTextDocument::Change change = m_document.lastChange();
    m_layout.textChanged(change);
    // Text put in at the top row's start shows in that row, as in Qt's editors.
    if (m_top > change.from)
        m_top =
            m_top >= change.from + change.removed ? m_top + change.inserted - change.removed : change.from;
    m_top = m_layout.rowStartAt(std::clamp<qint64>(m_top, 0, m_document.size()));
    m_caret = m_anchor = caret;
    m_goalX = -1;
    restartBlink();
    ensureCaretVisible();
    emit textEdited();
    emit textChanged();
}

void RawTextView::replaceSelection(QByteArrayView utf8, bool typing) {
    if (!hasSelection() && utf8.isEmpty()) return;
    const qint64 caret = m_document.replace(selectionStart(), selectionEnd(), utf8, typing);
    afterChange(caret);
}

void RawTextView::insertText(const QString& text) {
    replaceSelection(text.toUtf8(), true);
}

void RawTextView::deleteCharacter(bool forward) {
    if (!hasSelection()) {
        m_document.closeTyping();
        // As in Qt's editors, Delete takes the whole cluster after the caret, while Backspace takes one
        // character, so a mistyped accent or vowel sign can be taken back alone.
        const qint64 other = forward ? m_stops.nextCluster(m_caret) : m_document.previousPosition(m_caret);
        if (other == m_caret) return;
        m_anchor = other;
    }
    replaceSelection({}, false);
}

void RawTextView::deleteSelection() {
    replaceSelection({}, false);
}

void RawTextView::undo() {
    const qint64 caret = m_document.undo();
    if (caret >= 0) afterChange(caret);
}

void RawTextView::redo() {
    const qint64 caret = m_document.redo();
    if (caret >= 0) afterChange(caret);
}

void RawTextView::copy() {
    if (hasSelection()) QApplication::clipboard()->setText(QString::fromUtf8(selectedText()));
}

void RawTextView::cut() {
    if (!hasSelection()) return;
    copy();
    deleteSelection();
}

void RawTextView::replaceSelectionWith(const QString& text) {
    m_document.closeTyping();
    replaceSelection(text.toUtf8(), false);
}

void RawTextView::paste() {
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty()) replaceSelectionWith(text);
}

void RawTextView::selectAll() {
    m_anchor = 0;
    m_caret = m_document.size();
    m_document.closeTyping();
    ensureCaretVisible();
}

// Keys -------------------------------------------------------------------------------------------------

bool RawTextView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the view while it has the focus, not to window shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing =
            std::any_of(std::begin(kEditingKeys), std::end(kEditingKeys),
                        [key](QKeySequence::StandardKey standard) { return key->matches(standard); });
        // Keys with Alt stay with the window's mnemonics; only those no shortcut takes are typed.
        const bool typing =
            isTypedText(*key) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (editing || typing || key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool RawTextView::handleMoveKey(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const qint64 caretRow = m_layout.rowStartAt(m_caret);
    auto verticalMove = [&](int rows) {
        const qreal x = m_goalX >= 0 ? m_goalX : caretX();
        const RowStep step = stepRows(m_layout, caretRow, rows);
        if (step.taken < std::abs(rows)) return moveCaret(rows > 0 ? m_document.size() : 0, shift);
        moveCaret(positionInRow(step.row, x), shift, true);
        m_goalX = x;
    };
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Arrows move logically, as in Qt's editors: in a right-to-left line Left goes forward.
        const bool rightToLeft = m_stops.lineDirection(m_document.lineOf(m_caret)) == Qt::RightToLeft;
        const bool forward = (event->key() == Qt::Key_Right) != rightToLeft;
        if (!shift && hasSelection() && !control)
            moveCaret(forward ? selectionEnd() : selectionStart(), false);
        else if (control)
            moveCaret(forward ? m_stops.nextWord(m_caret) : m_stops.previousWord(m_caret), shift);
        else
            moveCaret(forward ? m_stops.nextCluster(m_caret) : m_stops.previousCluster(m_caret), shift);
        return true;
    }
    case Qt::Key_Up: verticalMove(-1); return true;
    case Qt::Key_Down: verticalMove(1); return true;
    case Qt::Key_PageUp: movePage(false, shift); return true;
    case Qt::Key_PageDown: movePage(true, shift); return true;
    case Qt::Key_Home: moveCaret(control ? 0 : caretRow, shift); return true;
    case Qt::Key_End: moveCaret(control ? m_document.size() : visualRowEnd(caretRow), shift); return true;
    default: return false;
    }
}

void RawTextView::movePage(bool down, bool keepAnchor) {
    // As Qt's editors page: Page Down shows the first row that was not wholly shown at the top, at most
    // the last page's (and with the last row in sight sends the caret to it); Page Up goes back by
    // as many rows as fill the view, at most to the first row. The caret keeps its height
    // in the view, moving at least one row, and a run of page keys keeps the height the first one found.
    const int pageY = m_pageCaretY;
    ensureCaretVisible();
    qint64 caretRow = m_layout.rowStartAt(m_caret);
    const int caretY = shownRowY(caretRow);
    int targetY = pageY >= 0 ? pageY : caretY;
    if (down) {
        const int rowsDown = std::max(0, (viewport()->height() - firstRowY()) / rowHeight());
        const RowStep page = stepRows(m_layout, m_top, rowsDown);
        const bool lastRowShown = page.taken < rowsDown;
        const int lastRowY = firstRowY() + int(page.taken) * rowHeight();
        // The end is in sight once the margin below the last row is too; until then the view goes down,
        // with the last row shown to the last page, whose top the scroll bar keeps the top at (rows that
        // are counted exactly only: estimated ones have no such page).
        const bool endInSight = lastRowShown && lastRowY + rowHeight() + kMargin <= viewport()->height();
        if (lastRowShown) targetY = viewport()->height();
        if (!endInSight && (!lastRowShown || usesExactRows())) m_top = page.row;
    } else {
        m_top = stepRows(m_layout, m_top, -(viewport()->height() / rowHeight())).row;
    }
    // The scroll bar keeps the top within its range; then the caret's row moves from where the view now
    // shows it.
    syncScrollBar();
    const int y = firstRowY() + int(rowsBetween(m_layout, m_top, caretRow)) * rowHeight();
    // At least one row, and as many as reach the wanted height.
    const int distance = down ? targetY - y : y - targetY;
    const int rowsToGo = std::max(1, (distance + rowHeight() - 1) / rowHeight());
    const qint64 startRow = caretRow;
    caretRow = stepRows(m_layout, caretRow, down ? rowsToGo : -rowsToGo).row;
    // A caret that cannot move stays where it is.
    if (caretRow != startRow) {
        const qreal x = m_goalX >= 0 ? m_goalX : caretX();
        moveCaret(positionInRow(caretRow, x), keepAnchor, true);
        m_goalX = x;
    } else {
        ensureCaretVisible();
    }
    m_pageCaretY = pageY >= 0 ? pageY : caretY;
}

void RawTextView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->matches(QKeySequence::Undo)) return undo();
    if (event->matches(QKeySequence::Redo)) return redo();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    if (handleMoveKey(event)) return;
    switch (event->key()) {
    case Qt::Key_Backspace: return deleteCharacter(false);
    case Qt::Key_Delete: return deleteCharacter(true);
    case Qt::Key_Return:
    case Qt::Key_Enter: return replaceSelection("\r\n", true);
    default: break;
    }
    if (isTypedText(*event)) return insertText(event->text());
    event->ignore();
}

// Mouse ------------------------------------------------------------------------------------------------

void RawTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void RawTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Dragging past the top or bottom edge scrolls a row per move.
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        scrollRows(-1);
    else if (point.y() > viewport()->height())
        scrollRows(1);
    moveCaret(positionAt(point), true);
}

void RawTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto [start, end] = m_stops.wordAt(positionAt(event->position().toPoint()));
    m_anchor = start;
    moveCaret(end, true);
}

// Context menu -----------------------------------------------------------------------------------------

QMenu* RawTextView::createStandardContextMenu() {
    auto* menu = new QMenu(this);
    auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled,
                   void (RawTextView::*slot)()) {
        QAction* action = menu->addAction(tr(text), this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    add(kUndoText, QKeySequence::Undo, m_document.canUndo(), &RawTextView::undo);
    add(kRedoText, QKeySequence::Redo, m_document.canRedo(), &RawTextView::redo);
    menu->addSeparator();
    add(kCutText, QKeySequence::Cut, hasSelection(), &RawTextView::cut);
    add(kCopyText, QKeySequence::Copy, hasSelection(), &RawTextView::copy);
    add(kPasteText, QKeySequence::Paste, !QApplication::clipboard()->text().isEmpty(), &RawTextView::paste);
    add(kDeleteText, QKeySequence::UnknownKey, hasSelection(), &RawTextView::deleteSelection);
    menu->addSeparator();
    add(kSelectAllText, QKeySequence::SelectAll, !m_document.isEmpty(), &RawTextView::selectAll);
    return menu;
}

void RawTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Input methods ----------------------------------------------------------------------------------------

qint64 RawTextView::movedByUtf16Units(qint64 pos, int units) const {
    const qint64 line = m_document.lineOf(pos);
    const qint64 lineStart = m_document.lineStart(line);
    const qint64 lineEnd = m_document.lineEnd(line);
    while (units > 0 && pos < lineEnd) {
        const qint64 next = m_document.nextPosition(pos);
        units -= int(QString::fromUtf8(m_document.bytes(pos, next)).size());
        pos = next;
    }
    while (units < 0 && pos > lineStart) {
        const qint64 previous = m_document.previousPosition(pos);
        units += int(QString::fromUtf8(m_document.bytes(previous, pos)).size());
        pos = previous;
    }
    return pos;
}

void RawTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (event->replacementLength() > 0) {
        // The range to replace counts UTF-16 units from the caret.
        m_anchor = movedByUtf16Units(m_caret, event->replacementStart());
        m_caret = movedByUtf16Units(m_anchor, event->replacementLength());
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        replaceSelection(event->commitString().toUtf8(), true);
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    m_preeditCursorShown = true;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            // As in Qt's editors, a cursor of length 0 hides the caret while the input method composes.
            m_preeditCursor = attribute.start;
            m_preeditCursorShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid()) m_preeditFormats.append({attribute.start, attribute.length, format});
        }
    }
    // An input method that sends no formats gets its text underlined.
    if (m_preeditFormats.isEmpty() && !m_preedit.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        m_preeditFormats.append({0, int(m_preedit.size()), underlined});
    }
    viewport()->update();
    event->accept();
}

QVariant RawTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return caretRect();
    case Qt::ImFont: return font();
    case Qt::ImSurroundingText: return caretWindow().text;
    case Qt::ImCursorPosition: return caretWindow().indexOfPosition(m_caret);
    case Qt::ImAnchorPosition: {
        const RowText window = caretWindow();
        return window.indexOfPosition(std::clamp(m_anchor, window.start, window.end));
    }
    case Qt::ImCurrentSelection: {
        const RowText window = caretWindow();
        const int from = window.indexOfPosition(std::max(selectionStart(), window.start));
        const int to = window.indexOfPosition(std::min(selectionEnd(), window.end));
        return window.text.mid(from, std::max(0, to - from));
    }
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}
