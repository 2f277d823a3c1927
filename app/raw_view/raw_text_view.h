#pragma once

#include "caret_stops.h"
#include "raw_text_document.h"
#include "row_layout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QTextLayout>

class QIODevice;
class QMenu;

// An editable, word-wrapping text view for bodies of any size: the raw response view, and the request
// body editor, which starts empty, is typed into and keeps a loaded body's final line end.
//
// It keeps the bytes it is given as they are (shared with the caller, not copied) and edits through a
// piece table; it wraps only the rows it paints, so showing, scrolling and typing cost what is on
// screen, not what is in the body. The vertical scroll bar counts rows exactly for small texts and by
// an estimate for big ones; the text itself never moves when an estimate is corrected.
class RawTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit RawTextView(QWidget* parent = nullptr);
    ~RawTextView() override;

    // Shows `body` as lines (cut at CR LF, lone CR and lone LF) with the caret at the start. A line end
    // at the very end adds no line unless the view keeps it. Undo starts afresh. `lineEnds` may hold the
    // body's line ends counted while it arrived.
    void setBody(QByteArray body, LineEndIndex lineEnds = {});
    // The body editor keeps a final line end, as an empty last line that is sent; the response view
    // drops it. Applies to the next setBody.
    void setKeepsFinalLineEnd(bool keeps) { m_keepsFinalLineEnd = keeps; }
    bool keepsFinalLineEnd() const { return m_keepsFinalLineEnd; }
    void clear();
    bool isEmpty() const { return m_document.isEmpty(); }
    // The whole text with CR LF between lines, the bytes otherwise as received or typed.
    QByteArray text() const { return m_document.text(); }
    // Writes the raw-response file straight from the pieces: every line followed by CR LF, the last
    // one too, an empty last line left out; nothing for an empty view. False on a write error.
    bool writeForSave(QIODevice& out) const { return m_document.writeForSave(out); }

    qint64 caretPosition() const { return m_caret; }
    qint64 selectionStart() const { return std::min(m_caret, m_anchor); }
    qint64 selectionEnd() const { return std::max(m_caret, m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    // Moves the caret (to the nearest character boundary at or before `pos`); with `keepAnchor` the
    // selection stretches from the anchor to it.
    void setCaretPosition(qint64 pos, bool keepAnchor = false);
    QByteArray selectedText() const { return m_document.text(selectionStart(), selectionEnd()); }
    const RawTextDocument& document() const { return m_document; }
    // The rows the text wraps into at the view's width.
    const RowLayout& rows() const { return m_layout; }
    // Offset where the top visible row starts.
    qint64 topRowStart() const { return m_top; }
    // Where that row is drawn in the viewport: below the top margin when it is the text's first row, a
    // pixel down when it continues a line and the view came to it scrolling down.
    int firstRowY() const;
    // Typed text as a keystroke would insert it (replacing the selection).
    void insertText(const QString& text);
    // Replaces the selection as one undo step of its own (for pastes and assistive tools).
    void replaceSelectionWith(const QString& text);

    void setSelection(qint64 anchor, qint64 caret);
    // The text that input methods and screen readers see: the caret's line, at most
    // kContextWindowBytes on either side of the caret.
    RowText caretWindow() const;
    // Where the character at `pos` is drawn, in viewport coordinates; empty when it is not on screen.
    QRect characterRect(qint64 pos) const;
    // The caret position a click at `point` (viewport coordinates) gives.
    qint64 positionAt(QPoint point) const;

    QMenu* createStandardContextMenu();
    // Answers from a bounded window around the caret, never the whole body.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();

signals:
    // The text changed: a new body or an edit.
    void textChanged();
    // The same, told apart, for those that follow the text by its changes (screen readers): a new body
    // replaced all of it; an edit changed it as the document's last change says; the caret moved alone.
    void bodyReplaced();
    void textEdited();
    void caretMoved();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Space between the frame and the text, as in Qt's own text views. Above the text it is part of the
    // text's first row and scrolls away with it.
    static constexpr int kMargin = 4;

    // Layout and scrolling
    void relayout();
    int rowHeight() const;
    // Where the row starting at `top` is drawn when it is the top row.
    int topRowY(qint64 top) const;
    // Rows wholly shown from `top` in a viewport `height` tall.
    int rowsFittingBelow(qint64 top, int height) const;
    // Whether the caret's row is wholly shown in a viewport `height` tall.
    bool caretRowShown(int height) const;
    int visibleRows() const;
    int pageRows() const;
    bool usesExactRows() const;
    double estimatedRow(qint64 pos) const;
    qint64 topForScrollValue(int value) const;
    qint64 bottomTop() const;
    bool endIsVisibleFrom(qint64 top) const;
    void syncScrollBar();
    void scrollRows(int rows);
    void scrollBarAction(int action);
    void ensureCaretVisible();
    void movePage(bool down, bool keepAnchor);
    // The caret and hit tests
    // The top of the row starting at `rowStart` in the viewport, or -1 when it is not shown.
    int shownRowY(qint64 rowStart) const;
    qreal caretX() const;
    QRect caretRect() const;
    qint64 positionInRow(qint64 rowStart, qreal x) const;
    qint64 visualRowEnd(qint64 rowStart) const;
    qint64 movedByUtf16Units(qint64 pos, int units) const;
    void moveCaret(qint64 pos, bool keepAnchor, bool keepGoalX = false);
    bool handleMoveKey(QKeyEvent* event);
    // Editing
    void replaceSelection(QByteArrayView utf8, bool typing);
    void deleteCharacter(bool forward);
    void afterChange(qint64 caret);
    void restartBlink();

    RawTextDocument m_document;
    CaretStops m_stops{m_document};
    bool m_keepsFinalLineEnd = false;
    RowLayout m_layout{m_document};
    qint64 m_caret = 0;
    qint64 m_anchor = 0;
    qreal m_goalX = -1;
    // Where a run of Page Up and Page Down keeps the caret in the viewport; -1 outside such a run.
    int m_pageCaretY = -1;
    qint64 m_top = 0;
    // The viewport's height when the rows were last laid out.
    int m_laidOutHeight = 0;
    int m_syncedScrollValue = 0;
    // Whether the view last scrolled down, which puts a top row that continues a line a pixel lower.
    bool m_scrolledDown = false;
    bool m_syncingScrollBar = false;
    bool m_caretShown = true;
    QBasicTimer m_blink;
    QString m_preedit;
    // The input method's formats for the pre-edit text (the clause being converted, for one), from its start.
    QList<QTextLayout::FormatRange> m_preeditFormats;
    int m_preeditCursor = 0;
    bool m_preeditCursorShown = true;
    int m_wheelRemainder = 0;
};
