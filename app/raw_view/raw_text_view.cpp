#include "raw_text_view.h"

#include "raw_view_limits.h"
#include "row_walk.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Scrolling down into a wrapped line, Qt's editors stop a pixel short of its rows' height, so a top row
// that continues a line shows this far below the edge; scrolling up, they do not.
constexpr int kContinuedTopRowY = 1;

} // namespace

RawTextView::RawTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &RawTextView::scrollBarAction);
    relayout();
}

RawTextView::~RawTextView() = default;

void RawTextView::setBody(QByteArray body, LineEndIndex lineEnds) {
    m_document.setBody(std::move(body),
                       m_keepsFinalLineEnd ? RawTextDocument::FinalLineEnd::Kept
                                           : RawTextDocument::FinalLineEnd::Dropped,
                       std::move(lineEnds));
    m_caret = m_anchor = 0;
    m_top = 0;
    m_goalX = -1;
    m_pageCaretY = -1;
    m_preedit.clear();
    m_layout.forget();
    syncScrollBar();
    viewport()->update();
    emit bodyReplaced();
    emit textChanged();
}

void RawTextView::clear() {
    setBody(QByteArray());
}

void RawTextView::setCaretPosition(qint64 pos, bool keepAnchor) {
    moveCaret(m_document.boundaryAtOrBefore(pos), keepAnchor);
}

// Layout and scrolling --------------------------------------------------------------------------------

int RawTextView::rowHeight() const {
    return std::max(1, int(std::ceil(m_layout.lineSpacing())));
}

int RawTextView::firstRowY() const {
    return topRowY(m_top);
}

int RawTextView::topRowY(qint64 top) const {
    if (top == 0) return kMargin;
    if (m_document.lineStart(m_document.lineOf(top)) == top) return 0;
    const bool down = top == m_top ? m_scrolledDown : top > m_top;
    return down ? kContinuedTopRowY : 0;
}

int RawTextView::visibleRows() const {
    return std::max(1, viewport()->height() / rowHeight());
}

int RawTextView::pageRows() const {
    return std::max(1, (viewport()->height() - 2 * kMargin - 1) / rowHeight());
}

int RawTextView::rowsFittingBelow(qint64 top, int height) const {
    return std::max(1, (height - topRowY(top)) / rowHeight());
}

bool RawTextView::caretRowShown(int height) const {
    const qint64 caretRow = m_layout.rowStartAt(m_caret);
    if (caretRow < m_top) return false;
    const int fitting = rowsFittingBelow(m_top, height);
    int seen = 0;
    for (const qint64 row : rowsFrom(m_layout, m_top)) {
        if (row == caretRow) return true;
        if (++seen >= fitting) break;
    }
    return false;
}

void RawTextView::relayout() {
    // A caret in sight stays in sight when the rows wrap anew or fewer fit, as when the scroll bar
    // appears after a paste and narrows the view.
    const bool caretWasShown = caretRowShown(m_laidOutHeight);
    m_layout.setFont(font());
    // As wide as Qt's editors fill, so rows end where theirs do.
    m_layout.setWidth(std::max(1, viewport()->width() - 2 * kMargin));
    m_laidOutHeight = viewport()->height();
    if (m_top > 0) m_top = m_layout.rowStartAt(m_top);
    if (caretWasShown) return ensureCaretVisible();
    syncScrollBar();
    viewport()->update();
}

bool RawTextView::usesExactRows() const {
    return m_document.size() <= rawViewLimits::kExactRowsBytes;
}

double RawTextView::estimatedRow(qint64 pos) const {
    const double bytesPerRow = std::max(1.0, m_layout.width() / m_layout.averageWidth());
    const qint64 line = m_document.lineOf(pos);
    return double(line) + double(pos - line) / bytesPerRow;
}

bool RawTextView::endIsVisibleFrom(qint64 top) const {
    const int fitting = rowsFittingBelow(top, viewport()->height());
    return stepRows(m_layout, top, fitting).taken < fitting;
}

qint64 RawTextView::bottomTop() const {
    return stepRows(m_layout, m_layout.rowStartAt(m_document.size()), -(visibleRows() - 1)).row;
}

void RawTextView::syncScrollBar() {
    // Counted as Qt's editors count: a page is the rows that fit between the margins, and the last page
    // starts a page before the end, so the last rows can be scrolled up to the middle of the view.
    const int visible = usesExactRows() ? pageRows() : visibleRows();
    qint64 total = 0;
    qint64 topRow = 0;
    if (usesExactRows()) {
        for (const qint64 row : rowsFrom(m_layout, 0)) {
            if (row < m_top) ++topRow;
            ++total;
        }
    } else {
        total = qint64(estimatedRow(m_document.size())) + 1;
        topRow = qint64(estimatedRow(m_top));
    }
    const int maximum = int(std::clamp<qint64>(total - visible, 0, std::numeric_limits<int>::max()));
    if (usesExactRows() && topRow > maximum) {
        // The text got shorter or the view taller: the top comes down to the last page's, as the
        // scroll bar's value does.
        m_top = stepRows(m_layout, 0, maximum).row;
        topRow = maximum;
    }
    int value = int(std::min<qint64>(topRow, maximum));
    if (!usesExactRows() && maximum > 0) {
        // The estimate must not put the thumb at an end the text is not at.
        value = endIsVisibleFrom(m_top) ? maximum : std::min(value, maximum - 1);
        if (m_top > 0) value = std::max(value, 1);
    }
    if (value != m_syncedScrollValue) m_scrolledDown = value > m_syncedScrollValue;
    m_syncingScrollBar = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, maximum);
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    bar->setValue(value);
    m_syncedScrollValue = bar->value();
    m_syncingScrollBar = false;
}

qint64 RawTextView::topForScrollValue(int value) const {
    if (value <= 0) return 0;
    if (!usesExactRows() && value >= verticalScrollBar()->maximum()) return bottomTop();
    if (usesExactRows()) return stepRows(m_layout, 0, value).row;
    // The last line whose start is estimated at or above `value`, then the place in it.
    qint64 low = 0;
    qint64 high = m_document.lineCount() - 1;
    while (low < high) {
        const qint64 middle = (low + high + 1) / 2;
        if (estimatedRow(m_document.lineStart(middle)) <= value)
            low = middle;
        else
            high = middle - 1;
    }
    const qint64 lineStart = m_document.lineStart(low);
    const double bytesPerRow = std::max(1.0, m_layout.width() / m_layout.averageWidth());
    const qint64 inLine = qint64((value - estimatedRow(lineStart)) * bytesPerRow);
    return m_layout.rowStartAt(std::min(lineStart + inLine, m_document.lineEnd(low)));
}

void RawTextView::scrollContentsBy(int, int) {
    const int value = verticalScrollBar()->value();
    if (m_syncingScrollBar || value == m_syncedScrollValue) return;
    m_top = topForScrollValue(value);
    m_scrolledDown = value > m_syncedScrollValue;
    m_syncedScrollValue = value;
    viewport()->update();
}

void RawTextView::scrollRows(int rows) {
    // Down row by row, since the view stops where the end comes in sight.
    if (rows > 0) {
        int left = rows;
        for (const qint64 row : rowsFrom(m_layout, m_top)) {
            m_top = row;
            if (left-- == 0 || endIsVisibleFrom(row)) break;
        }
    } else {
        m_top = stepRows(m_layout, m_top, rows).row;
    }
    syncScrollBar();
    viewport()->update();
}

void RawTextView::scrollBarAction(int action) {
    // Steps and pages move by real rows; only dragging uses the estimate.
    int rows = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: rows = 1; break;
    case QAbstractSlider::SliderSingleStepSub: rows = -1; break;
    case QAbstractSlider::SliderPageStepAdd: rows = std::max(1, visibleRows() - 1); break;
    case QAbstractSlider::SliderPageStepSub: rows = -std::max(1, visibleRows() - 1); break;
    default: return;
    }
    scrollRows(rows);
    verticalScrollBar()->setSliderPosition(m_syncedScrollValue);
}

void RawTextView::ensureCaretVisible() {
    // As Qt's editors do: a caret above the first row shown becomes the first row, one below the last
    // row wholly shown becomes the last, under as many rows as fit above it.
    m_pageCaretY = -1;
    const qint64 caretRow = m_layout.rowStartAt(m_caret);
    if (caretRow < m_top) {
        m_top = caretRow;
    } else if (!caretRowShown(viewport()->height())) {
        // The text's first row sits below the top margin, and a row that continues a line a pixel
        // down, so either may leave one row fewer below it.
        qint64 top = caretRow;
        int shown = 1;
        for (const qint64 previous : rowsBefore(m_layout, caretRow)) {
            if (++shown > rowsFittingBelow(previous, viewport()->height())) break;
            top = previous;
        }
        m_top = top;
    }
    syncScrollBar();
    viewport()->update();
}

void RawTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void RawTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) relayout();
}

void RawTextView::wheelEvent(QWheelEvent* event) {
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) scrollRows(-notches * QApplication::wheelScrollLines());
    event->accept();
}

// Painting ----------------------------------------------------------------------------------------------

void RawTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));

    const qint64 caretRow = m_layout.rowStartAt(m_caret);
    const bool drawCaret = hasFocus() && m_caretShown && (m_preedit.isEmpty() || m_preeditCursorShown);
    int y = firstRowY();
    for (const qint64 rowStart : rowsFrom(m_layout, m_top)) {
        if (y >= viewport()->height()) break;
        const bool withPreedit = rowStart == caretRow && !m_preedit.isEmpty();
        const ShownRow shown(m_layout, rowStart, withPreedit ? m_preedit : QString(), m_caret);
        const RowText& row = shown.row;
        int caretIndex = row.indexOfPosition(m_caret);
        // Indexes into the laid-out text, past the pre-edit text where it stands before them.
        const auto laidOut = [&](int index) {
            return shown.first + index + (withPreedit && index > caretIndex ? int(m_preedit.size()) : 0);
        };
        QList<QTextLayout::FormatRange> formats;
        if (hasSelection() && selectionStart() < row.end && selectionEnd() > row.start) {
            const int from = laidOut(row.indexOfPosition(std::max(selectionStart(), row.start)));
            const int to = laidOut(row.indexOfPosition(std::min(selectionEnd(), row.end)));
            formats.append({from, to - from, selected});
        }
        if (withPreedit) {
            for (QTextLayout::FormatRange format : m_preeditFormats) {
                format.start += shown.first + caretIndex;
                formats.append(format);
            }
            caretIndex += m_preeditCursor;
        }
        const QPointF origin(kMargin, y);
        shown.layout.draw(&painter, origin, formats, QRectF(0, y, viewport()->width(), rowHeight()));
        if (drawCaret && rowStart == caretRow)
            painter.fillRect(QRectF(kMargin + shown.cursorToX(caretIndex), y, 1, rowHeight()),
                             painter.pen().brush());
        y += rowHeight();
    }
}

// The caret ---------------------------------------------------------------------------------------------

qint64 RawTextView::visualRowEnd(qint64 rowStart) const {
    // A caret at a wrapped row's end would show on the next row; as in Qt's editors, End and clicks stop
    // before the space the row ends in (a row broken elsewhere, as CJK text is, gives the next row's start).
    const qint64 end = m_layout.rowEnd(rowStart);
    const qint64 lineEnd = m_document.lineEnd(m_document.lineOf(rowStart));
    if (end >= lineEnd || end <= rowStart) return end;
    const qint64 last = m_document.previousPosition(end);
    const QString lastCharacter = QString::fromUtf8(m_document.bytes(last, end));
    return lastCharacter.size() == 1 && lastCharacter.front().isSpace() ? last : end;
}

qint64 RawTextView::positionInRow(qint64 rowStart, qreal x) const {
    const ShownRow shown(m_layout, rowStart);
    return std::min(shown.row.positionOfIndex(shown.xToCursor(x)), visualRowEnd(rowStart));
}

qint64 RawTextView::positionAt(QPoint point) const {
    const int rowsDown = std::max(0, (point.y() - firstRowY()) / rowHeight());
    const RowStep down = stepRows(m_layout, m_top, rowsDown);
    if (down.taken < rowsDown) return m_document.size();
    qint64 row = down.row;
    if (point.y() < firstRowY()) row = stepRows(m_layout, row, -1).row;
    return positionInRow(row, point.x() - kMargin);
}

qreal RawTextView::caretX() const {
    const ShownRow shown(m_layout, m_layout.rowStartAt(m_caret));
    return shown.cursorToX(shown.row.indexOfPosition(m_caret));
}

int RawTextView::shownRowY(qint64 rowStart) const {
    int y = firstRowY();
    for (const qint64 row : rowsFrom(m_layout, m_top)) {
        if (y >= viewport()->height()) break;
        if (row == rowStart) return y;
        y += rowHeight();
    }
    return -1;
}

QRect RawTextView::caretRect() const {
    const qint64 rowStart = m_layout.rowStartAt(m_caret);
    const int y = shownRowY(rowStart);
    if (y < 0) return QRect(kMargin, firstRowY(), 1, rowHeight());
    const ShownRow shown(m_layout, rowStart);
    return QRect(kMargin + int(shown.cursorToX(shown.row.indexOfPosition(m_caret))), y, 1, rowHeight());
}

QRect RawTextView::characterRect(qint64 pos) const {
    const qint64 rowStart = m_layout.rowStartAt(pos);
    const int y = shownRowY(rowStart);
    if (y < 0) return QRect();
    const ShownRow shown(m_layout, rowStart);
    const int index = shown.row.indexOfPosition(pos);
    const qreal leading = shown.cursorToX(index);
    const qreal trailing = shown.cursorToX(std::min<int>(index + 1, int(shown.row.text.size())));
    // In a right-to-left run a character's trailing edge is its left one.
    const qreal left = std::min(leading, trailing);
    return QRect(kMargin + int(left), y, std::max(1, int(std::max(leading, trailing) - left)), rowHeight());
}

RowText RawTextView::caretWindow() const {
    const qint64 line = m_document.lineOf(m_caret);
    const qint64 from = m_document.boundaryAtOrBefore(
        std::max(m_document.lineStart(line), m_caret - rawViewLimits::kContextWindowBytes));
    const qint64 to = m_document.boundaryAtOrBefore(
        std::min(m_document.lineEnd(line), m_caret + rawViewLimits::kContextWindowBytes));
    return decodeText(m_document.bytes(from, to), from);
}

void RawTextView::setSelection(qint64 anchor, qint64 caret) {
    m_anchor = m_document.boundaryAtOrBefore(anchor);
    moveCaret(m_document.boundaryAtOrBefore(caret), true);
}

void RawTextView::moveCaret(qint64 pos, bool keepAnchor, bool keepGoalX) {
    m_caret = pos;
    if (!keepAnchor) m_anchor = pos;
    if (!keepGoalX) m_goalX = -1;
    m_document.closeTyping();
    restartBlink();
    ensureCaretVisible();
    emit caretMoved();
}

void RawTextView::restartBlink() {
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void RawTextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_blink.timerId()) return QAbstractScrollArea::timerEvent(event);
    m_caretShown = !m_caretShown;
    viewport()->update();
}

void RawTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    update();
    viewport()->update();
}

void RawTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    update();
    viewport()->update();
}
