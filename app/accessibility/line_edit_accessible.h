#pragma once

#include "accessible_text_boundaries.h"

#include <QAccessibleWidget>

class QLineEdit;

// What screen readers see of every line edit, those inside combo boxes too: Qt 6.4's own interface loops
// for ever when asked for the word or sentence at the end of the text, which freezes the window. This
// one answers boundary questions through accessibleText and otherwise behaves as Qt's.
class LineEditAccessible : public QAccessibleWidget,
                           public BoundedTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;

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

protected:
    accessibleText::Source boundarySource() const override;

private:
    QLineEdit* lineEdit() const;
    // The text screen readers may read: none of a password.
    QString readableText() const;
};
