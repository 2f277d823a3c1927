#pragma once

#include "accessible_text_boundaries.h"
#include "accessible_text_index.h"

#include <QAccessibleWidget>

#include <optional>

class RawTextView;

// What screen readers see of the raw view and the body editor: an editable, multi-line text holding the
// whole body, each line end one "\n", with offsets in UTF-16 units from its start. Every answer reads
// only the part of the body it needs, through AccessibleTextIndex; a range longer than
// kMaxReadUnits is answered in part.
class RawTextAccessible : public QAccessibleWidget,
                          public BoundedTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    static constexpr int kMaxReadUnits = 1 << 20;

    explicit RawTextAccessible(RawTextView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // How far into the body the UTF-16 counts reach so far, in bytes.
    qint64 countedBytes() const { return m_index.countedBytes(); }

protected:
    accessibleText::Source boundarySource() const override;

private:
    RawTextView* view() const;
    // What the view tells screen readers about.
    enum class Notice { CaretMoved, TextEdited, BodyReplaced };
    void announce(Notice notice);

    // Built as questions reach into the body; const questions extend it.
    mutable AccessibleTextIndex m_index;
    // The text as screen readers last heard of it, to tell them what an edit removed.
    std::optional<RawTextDocument> m_announced;
    // The receiver of the view's signals: its connections end with the interface.
    QObject m_follower;
};
