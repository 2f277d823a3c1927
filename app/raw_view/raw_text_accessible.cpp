/*
 * Translates between a screen reader, which counts UTF-16 units, and the raw text view, which
 * counts bytes. Questions come in as offsets, go through m_index to byte positions, are answered
 * by the view or its document, and go back through m_index as offsets. In the other direction the
 * view's signals end in announce(), which mends m_index first and then posts events. Requests to
 * edit go through the view's selection, so the view makes the change itself.
 */
#include "raw_text_accessible.h"

#include "accessible_events.h"
#include "raw_text_view.h"

#include <algorithm>

namespace {

// [from, from + length) of `document`, cut to kMaxEventUnits: a screen reader speaks what was typed or
// deleted, and reads more of a long paste or a new body by asking for it.
constexpr int kMaxEventUnits = 1 << 16;

// Reads at most 4 * 65536 = 262144 bytes before decoding, so a huge paste is not decoded whole.
// That is enough to fill the limit, since no UTF-16 unit needs more than three bytes of UTF-8.
// boundaryAtOrBefore() keeps the cut from splitting a character and holds it within the text.
QString changedText(const RawTextDocument& document, qint64 from, qint64 length) {
    const qint64 to = document.boundaryAtOrBefore(from + std::min<qint64>(length, 4 * kMaxEventUnits));
    return accessibleTextOf(document, from, to).left(kMaxEventUnits);
}

} // namespace

// The interface follows the view's changes from when it is made: until a screen reader (or a test's tap)
// asks for it, nobody listens and there are no counts to mend.
RawTextAccessible::RawTextAccessible(RawTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText), m_index(view->document()) {
    const auto follow = [this, view](void (RawTextView::*change)(), Notice notice) {
        QObject::connect(view, change, &m_follower, [this, notice] { announce(notice); });
    };
    follow(&RawTextView::bodyReplaced, Notice::BodyReplaced);
    follow(&RawTextView::textEdited, Notice::TextEdited);
    follow(&RawTextView::caretMoved, Notice::CaretMoved);
}

// The index is mended even when no events are wanted, because questions may still come and would
// otherwise be answered from stale counts. It also has to happen before any offsetOf() below.
void RawTextAccessible::announce(Notice notice) {
    const RawTextDocument& document = view()->document();
    if (notice == Notice::BodyReplaced) m_index.reset();
    if (notice == Notice::TextEdited) {
        const RawTextDocument::Change change = document.lastChange();
        m_index.replaced(change);
        if (accessibleEvents::wanted()) {
            // The bytes before change.from are the same in the old and the new text, so one offset
            // serves both events.
            const int offset = m_index.offsetOf(change.from);
            if (change.removed > 0) {
                // The document no longer holds the removed bytes, so they are read from
                // m_announced, which still has the text from before this edit. Without a snapshot
                // the event carries an empty string. A replacement posts the removal first, then
                // the insertion at the same offset.
                QAccessibleTextRemoveEvent removed(
                    view(), offset,
                    m_announced ? changedText(*m_announced, change.from, change.removed) : QString());
                accessibleEvents::post(removed);
            }
            if (change.inserted > 0) {
                QAccessibleTextInsertEvent inserted(view(), offset,
                                                    changedText(document, change.from, change.inserted));
                accessibleEvents::post(inserted);
            }
        }
    }
    // A snapshot kept while nobody listens would miss later edits, and change.from would then
    // point into the wrong text; it would also hold on to the buffers of a replaced body.
    if (!accessibleEvents::wanted()) {
        m_announced.reset();
        return;
    }
    if (notice == Notice::BodyReplaced) {
        QAccessibleTextUpdateEvent replaced(
            view(), 0, m_announced ? changedText(*m_announced, 0, m_announced->size()) : QString(),
            changedText(document, 0, document.size()));
        accessibleEvents::post(replaced);
    }
    // Must come after the events above, which need the old text. A caret move leaves the text as
    // it was, so it needs no new snapshot.
    if (notice != Notice::CaretMoved) m_announced = document.snapshot();
    QAccessibleTextCursorEvent cursor(view(), cursorPosition());
    accessibleEvents::post(cursor);
}

// The cast holds because the constructor accepts nothing but a RawTextView.
RawTextView* RawTextAccessible::view() const {
    return static_cast<RawTextView*>(widget());
}

accessibleText::Source RawTextAccessible::boundarySource() const {
    return {[this](int limit) { return m_index.countUpTo(limit); },
            [this](int offset) {
                const RawTextDocument& document = view()->document();
                const qint64 line = document.lineOf(m_index.positionOf(offset));
                return accessibleText::Span{m_index.offsetOf(document.lineStart(line)),
                                            m_index.offsetOf(document.lineEnd(line))};
            },
            [this](int start, int end) { return text(start, end); }};
}

// Each cast picks the matching base subobject before the pointer becomes void*; returning plain
// this would give the caller a wrong address.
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

// The caret's line (a bounded part of a long one): the value a screen reader shows beside the name.
QString RawTextAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return view()->caretWindow().text;
    return QAccessibleWidget::text(type);
}

void RawTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !view()->hasSelection()) return;
    *startOffset = m_index.offsetOf(view()->selectionStart());
    *endOffset = m_index.offsetOf(view()->selectionEnd());
}

int RawTextAccessible::selectionCount() const {
    return view()->hasSelection() ? 1 : 0;
}

// The view has a single selection, so adding one replaces it.
void RawTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void RawTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) view()->setCaretPosition(view()->caretPosition());
}

void RawTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // The start becomes the anchor and the end the caret, so the caret is left at endOffset.
    view()->setSelection(m_index.positionOf(startOffset), m_index.positionOf(endOffset));
}

int RawTextAccessible::cursorPosition() const {
    return m_index.offsetOf(view()->caretPosition());
}

void RawTextAccessible::setCursorPosition(int position) {
    view()->setCaretPosition(m_index.positionOf(position));
}

// A negative endOffset means the end of the text. The cap applies after that, so text(0, -1) on a
// long body returns its first 1048576 units.
QString RawTextAccessible::text(int startOffset, int endOffset) const {
    startOffset = std::max(0, startOffset);
    if (endOffset < 0) endOffset = characterCount();
    endOffset = std::min(endOffset, startOffset + kMaxReadUnits);
    if (endOffset <= startOffset) return {};
    const qint64 from = m_index.positionOf(startOffset);
    // The byte position may belong to an offset before startOffset, as when that falls inside a
    // surrogate pair; mid() then skips the extra unit.
    return accessibleTextOf(view()->document(), from, m_index.positionOf(endOffset))
        .mid(startOffset - m_index.offsetOf(from), endOffset - startOffset);
}

int RawTextAccessible::characterCount() const {
    return m_index.characterCount();
}

QRect RawTextAccessible::characterRect(int offset) const {
    const QRect rect = view()->characterRect(m_index.positionOf(offset));
    // A row that is not on screen has a null rectangle, which is returned before mapping would
    // give it a screen position.
    if (rect.isNull()) return rect;
    return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int RawTextAccessible::offsetAtPoint(const QPoint& point) const {
    return m_index.offsetOf(view()->positionAt(view()->viewport()->mapFromGlobal(point)));
}

// Scrolling comes from moving the caret, which the view then brings into sight; the end index is
// not used.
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

// The selection has to be set first, since replaceSelectionWith() is given no range. With equal
// offsets, as from insertText(), it is empty and nothing is removed.
void RawTextAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    setSelection(0, startOffset, endOffset);
    view()->replaceSelectionWith(text);
}
