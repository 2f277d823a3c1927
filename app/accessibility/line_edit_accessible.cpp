/*
 * Maps the accessibility calls for a line edit onto QLineEdit, keeping no state of its own.
 * Reading by offsets, the boundary questions and the character rectangles go through
 * readableText(), which is empty unless the echo mode is Normal. The value is worked out
 * separately, with stars for a password. Edits by offset all end in replaceText(), while setting
 * the value replaces the whole text directly.
 */
#include "line_edit_accessible.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

// A line edit is one paragraph.
accessibleText::Source paragraphSource(const QString& text) {
    // The functions capture the count and the text by value, so the source outlives the temporary
    // string boundarySource() passes in.
    const int count = int(text.size());
    return {[count](int limit) { return std::min(count, limit); },
            [count](int) {
                return accessibleText::Span{0, count};
            },
            [text](int start, int end) { return text.mid(start, end - start); }};
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::readableText() const {
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text() : QString();
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The result travels as a void pointer, so it must first be cast to the exact base: the bases
    // lie at different addresses within the object.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !lineEdit()->isReadOnly();
    state.readOnly = lineEdit()->isReadOnly();
    // True for each echo mode but Normal, NoEcho included.
    state.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) {
        // With the text "abc" NoEcho gives nothing, the other hidden modes give "***" and Normal
        // gives "abc".
        if (lineEdit()->echoMode() == QLineEdit::NoEcho) return {};
        if (lineEdit()->echoMode() != QLineEdit::Normal) return QString(lineEdit()->text().size(), u'*');
        return lineEdit()->text();
    }
    const QString text = QAccessibleWidget::text(type);
    // A name or description set on the edit itself wins over the fallbacks below.
    if (!text.isEmpty()) return text;
    // A combo box's edit is known by the combo's name.
    auto* combo = qobject_cast<QComboBox*>(lineEdit()->parentWidget());
    if (type == QAccessible::Name && combo) return combo->accessibleName();
    // The grey hint in an empty field says what belongs there.
    if (type == QAccessible::Description) return lineEdit()->placeholderText();
    return text;
}

void LineEditAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type != QAccessible::Value) return QAccessibleWidget::setText(type, text);
    // QLineEdit::setText also clears the undo history, unlike the edits made through
    // replaceText().
    lineEdit()->setText(text);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0; other numbers report the empty range 0, 0.
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + lineEdit()->selectionLength();
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    // With room for one selection only, adding one replaces the one before.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // QLineEdit wants a start and a length: offsets 2 to 5 become start 2, length 3.
    if (selectionIndex == 0) lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) return {};
    return readableText().mid(startOffset, endOffset - startOffset);
}

accessibleText::Source LineEditAccessible::boundarySource() const {
    return paragraphSource(readableText());
}

int LineEditAccessible::characterCount() const {
    // Counts the real text even when readableText() withholds it.
    return int(lineEdit()->text().size());
}

// Where the character is drawn, found from the caret rectangle input methods get, moved by the advance
// of the text before the offset.
QRect LineEditAccessible::characterRect(int offset) const {
    QLineEdit* edit = lineEdit();
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = edit->fontMetrics();
    const QString text = readableText();
    // With characters 8 pixels wide and the caret at 3, offset 5 shifts by 40 - 24 = 16 and offset
    // 1 by 8 - 24 = -16. For a hidden text both advances are 0, which leaves the caret's own
    // place.
    const int shift = metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(edit->cursorPosition()));
    // At the end there is no character to measure, so the rectangle is one pixel wide.
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.mid(offset, 1)) : 1;
    const QRect local(caret.left() + shift, caret.top(), width, caret.height());
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The field scrolls to keep its caret in view. The start comes last, so it is sure to be
    // visible, and the caret stays there.
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Through the selection, so the edit keeps its undo, length limit and validator.
void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // insert() replaces what is selected: 2 to 5 with "xy" turns "abcdefg" into "abxyfg". For an
    // empty range, moving the caret also drops any old selection, which insert() would otherwise
    // overwrite.
    if (endOffset > startOffset)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
    else
        lineEdit()->setCursorPosition(startOffset);
    lineEdit()->insert(text);
}
