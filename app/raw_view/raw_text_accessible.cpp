#include "raw_text_accessible.h"

#include "raw_text_view.h"

#include <algorithm>

namespace {

QAccessibleInterface* createRawTextAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("RawTextView") && object && object->isWidgetType())
        return new RawTextAccessible(static_cast<RawTextView*>(object));
    return nullptr;
}

} // namespace

RawTextAccessible::RawTextAccessible(RawTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void RawTextAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(createRawTextAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

RawTextView* RawTextAccessible::view() const {
    return static_cast<RawTextView*>(widget());
}

void* RawTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RawTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString RawTextAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return view()->caretWindow().text;
    return QAccessibleWidget::text(type);
}

void RawTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !view()->hasSelection()) return;
    const RowText window = view()->caretWindow();
    *startOffset = window.indexOfPosition(std::clamp(view()->selectionStart(), window.start, window.end));
    *endOffset = window.indexOfPosition(std::clamp(view()->selectionEnd(), window.start, window.end));
}

int RawTextAccessible::selectionCount() const {
    return view()->hasSelection() ? 1 : 0;
}

void RawTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void RawTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) view()->setCaretPosition(view()->caretPosition());
}

void RawTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const RowText window = view()->caretWindow();
    view()->setSelection(window.positionOfIndex(startOffset), window.positionOfIndex(endOffset));
}

int RawTextAccessible::cursorPosition() const {
    return view()->caretWindow().indexOfPosition(view()->caretPosition());
}

void RawTextAccessible::setCursorPosition(int position) {
    view()->setCaretPosition(view()->caretWindow().positionOfIndex(position));
}

QString RawTextAccessible::text(int startOffset, int endOffset) const {
    return view()->caretWindow().text.mid(startOffset, std::max(0, endOffset - startOffset));
}

int RawTextAccessible::characterCount() const {
    return int(view()->caretWindow().text.size());
}

accessibleText::Source RawTextAccessible::source() const {
    const QString text = view()->caretWindow().text;
    const int count = int(text.size());
    return {count,
            [count](int) {
                return accessibleText::Span{0, count};
            },
            [text](int start, int end) { return text.mid(start, end - start); }};
}

QString RawTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const accessibleText::Source text = source();
    return accessibleText::answer(text, accessibleText::before(text, offset, boundaryType), startOffset,
                                  endOffset);
}

QString RawTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    const accessibleText::Source text = source();
    return accessibleText::answer(text, accessibleText::after(text, offset, boundaryType), startOffset,
                                  endOffset);
}

QString RawTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const accessibleText::Source text = source();
    return accessibleText::answer(text, accessibleText::at(text, offset, boundaryType), startOffset,
                                  endOffset);
}

QRect RawTextAccessible::characterRect(int offset) const {
    const QRect rect = view()->characterRect(view()->caretWindow().positionOfIndex(offset));
    if (rect.isNull()) return rect;
    return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int RawTextAccessible::offsetAtPoint(const QPoint& point) const {
    const qint64 pos = view()->positionAt(view()->viewport()->mapFromGlobal(point));
    const RowText window = view()->caretWindow();
    return pos < window.start || pos > window.end ? -1 : window.indexOfPosition(pos);
}

void RawTextAccessible::scrollToSubstring(int startIndex, int) {
    setCursorPosition(startIndex);
}

QString RawTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void RawTextAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void RawTextAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void RawTextAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    setSelection(0, startOffset, endOffset);
    view()->replaceSelectionWith(text);
}
