/*
 * Draws and scrolls the JSON tree directly from JsonTreeRows, without a Qt item model, so painting
 * fetches just the rows in the area to repaint. The view's position is m_topRow, a 64-bit row
 * number that the vertical scroll bar mirrors in rows, not pixels; the current node is kept as a
 * path, so it survives rows shifting around it. Changes to the rows end in afterRowsChanged, which
 * fits the top row and the bars to the new count and repaints. The content width is learned while
 * painting, so the sideways range grows as wider rows come into view.
 */
#include "json_tree_control.h"

#include "base/program_limits.h"
#include "json_tree_label_text.h"
#include "json/json_document.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>

JsonTreeControl::JsonTreeControl(QWidget* parent)
    : QAbstractScrollArea(parent), m_copyLimit(limits::kJsonLabelCopyBytes) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAttribute(Qt::WA_Hover);
    measureRows();
}

JsonTreeControl::~JsonTreeControl() = default;

void JsonTreeControl::showDocument(std::shared_ptr<JsonDocument> document) {
    // The old path belongs to the old document and must not be looked up in the new rows.
    m_current.reset();
    m_rows = JsonTreeRows(std::move(document));
    m_topRow = 0;
    m_contentWidth = 0;
    m_search.clear();
    if (m_rows.rowCount() > 0) {
        // An empty path is the root. It is opened at once so that its children show.
        const JsonTreePath root;
        m_rows.setExpanded(root, true);
        m_current = root;
    }
    horizontalScrollBar()->setValue(0);
    afterRowsChanged();
    // Sent even when there is no current node, so that listeners let go of the previous one.
    emit currentNodeChanged();
}

// Row height and indentation as the style gives them to Qt's tree view for one line of text.
void JsonTreeControl::measureRows() {
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xy");
    option.font = font();
    option.fontMetrics = fontMetrics();
    // At least 1, because visibleRows, rowAt and paintEvent divide by it.
    m_rowHeight =
        std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    m_indentation = style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
}

void JsonTreeControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Measuring comes first: the scroll bars' ranges are derived from the row height.
        measureRows();
        afterRowsChanged();
    }
    QAbstractScrollArea::changeEvent(event);
}

int JsonTreeControl::visibleRows() const {
    // Only whole rows count: 105 pixels with rows of 20 make 5. The minimum of 1 keeps scrollToRow
    // working in a viewport lower than one row.
    return std::max(1, viewport()->height() / m_rowHeight);
}

void JsonTreeControl::syncScrollBars() {
    const std::uint64_t rows = m_rows.rowCount();
    const std::uint64_t page = std::uint64_t(visibleRows());
    // With 100 rows and a page of 5 the last top row is 95. Fewer rows than a page give 0, where
    // the unsigned subtraction would wrap.
    const std::uint64_t lastTop = rows > page ? rows - page : 0;
    m_topRow = std::min(m_topRow, lastTop);
    QScrollBar* vertical = verticalScrollBar();
    // Otherwise setRange and setValue would come back through scrollContentsBy and replace
    // m_topRow with the bar's value, which is cut off at INT_MAX.
    const QSignalBlocker blocker(vertical);
    vertical->setRange(0, int(std::min<std::uint64_t>(lastTop, INT_MAX)));
    vertical->setPageStep(int(page));
    vertical->setSingleStep(1);
    vertical->setValue(int(std::min<std::uint64_t>(m_topRow, INT_MAX)));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_contentWidth - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_indentation);
}

void JsonTreeControl::afterRowsChanged() {
    syncScrollBars();
    viewport()->update();
}

void JsonTreeControl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    syncScrollBars();
}

// Both bars end up here and the distances are not used: the vertical value is the top row itself,
// and the horizontal one is read while painting.
void JsonTreeControl::scrollContentsBy(int, int) {
    m_topRow = std::uint64_t(verticalScrollBar()->value());
    viewport()->update();
}

void JsonTreeControl::scrollToRow(std::uint64_t row) {
    const std::uint64_t page = std::uint64_t(visibleRows());
    // Scrolls no further than needed. With top row 10 and a page of 5, row 8 becomes the top, row
    // 12 moves nothing, and row 17 gives 17 + 1 - 5 = 13, so it is the last whole row.
    if (row < m_topRow)
        m_topRow = row;
    else if (row >= m_topRow + page)
        m_topRow = row + 1 - page;
    afterRowsChanged();
}

void JsonTreeControl::setCurrentNode(const JsonTreePath& node) {
    // A node under a closed parent has no row to scroll to, so the request is ignored and no
    // signal is sent.
    if (!m_rows.isVisible(node)) return;
    m_current = node;
    scrollToRow(m_rows.rowOf(node));
    emit currentNodeChanged();
}

void JsonTreeControl::moveCurrentToRow(std::uint64_t row) {
    const std::uint64_t rows = m_rows.rowCount();
    if (rows == 0) return;
    // A row past the end means the last one; the check for no rows above keeps rows - 1 from
    // wrapping.
    setCurrentNode(m_rows.nodeAt(std::min(row, rows - 1)));
}

void JsonTreeControl::setExpanded(const JsonTreePath& node, bool expanded) {
    // Like a native tree, collapsing a node that holds the current row makes it current.
    const bool takesCurrent = !expanded && m_current && JsonTreeRows::isBelow(*m_current, node);
    const bool was = m_rows.isExpanded(node);
    m_rows.setExpanded(node, expanded);
    if (takesCurrent)
        setCurrentNode(node);
    else
        afterRowsChanged();
    // Compares the state before and after instead of trusting the request, so opening a node that
    // is already open sends nothing. By now the current node has moved, so a listener finds it on
    // a visible row.
    if (m_rows.isExpanded(node) != was) emit expandedChanged(node);
}

void JsonTreeControl::expandAll(const JsonTreePath& node) {
    const bool was = m_rows.isExpanded(node);
    m_rows.expandAll(node);
    afterRowsChanged();
    // Sent for `node` alone: nodes opened beneath it are not reported one by one.
    if (m_rows.isExpanded(node) != was) emit expandedChanged(node);
}

std::optional<std::uint64_t> JsonTreeControl::rowAt(const QPoint& viewportPoint) const {
    // Division rounds toward zero, so without this test a point slightly above the viewport would
    // hit the top row.
    if (viewportPoint.y() < 0) return std::nullopt;
    const std::uint64_t row = m_topRow + std::uint64_t(viewportPoint.y() / m_rowHeight);
    if (row >= m_rows.rowCount()) return std::nullopt;
    return row;
}

QRect JsonTreeControl::rowRect(std::uint64_t row) const {
    const auto y = qint64(row) - qint64(m_topRow);
    // With top row 10 and rows of 20, row 12 lies at 40, while row 3 would lie at -140 and is held
    // at -20. The clamp keeps rows far away within int.
    return QRect(0, int(std::clamp<qint64>(y * m_rowHeight, -m_rowHeight, viewport()->height())),
                 viewport()->width(), m_rowHeight);
}

// Where the label of a node at `depth` starts, before sideways scrolling: every level, the root's
// included, has its column for lines and the expand mark, as in Qt's tree view.
int JsonTreeControl::indentOf(std::size_t depth) const {
    // At an indentation of 20, depth 2 starts at 3 * 20 = 60. The cap keeps the product within int
    // for extremely deep nodes.
    return int(std::min<std::size_t>(depth + 1, INT_MAX / std::max(1, m_indentation) - 1)) * m_indentation;
}

QString JsonTreeControl::drawnLabel(const JsonTreePath& node) const {
    // One byte more than is drawn tells whether the label goes on.
    const std::string start = m_rows.label(node, limits::kJsonLabelDrawBytes + 1);
    const bool cut = start.size() > limits::kJsonLabelDrawBytes;
    return drawnLabelText(std::string_view(start).substr(0, limits::kJsonLabelDrawBytes), cut);
}

QString JsonTreeControl::toolTipLabel(const JsonTreePath& node) const {
    const std::string start = m_rows.label(node, limits::kJsonLabelTipBytes + 1);
    const bool cut = start.size() > limits::kJsonLabelTipBytes;
    return toolTipLabelText(std::string_view(start).substr(0, limits::kJsonLabelTipBytes), cut);
}

QStyleOptionViewItem JsonTreeControl::itemOption(const JsonTreePath& node, bool selected, int y,
                                                 const QString& text) const {
    QStyleOptionViewItem option;
    option.initFrom(this);
    // initFrom describes the whole widget, so its hover and focus flags would show on every row;
    // focus is given back below to the selected row alone.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.font = font();
    option.fontMetrics = fontMetrics();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideNone;
    option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    const int x = indentOf(JsonTreeRows::depth(node)) - horizontalScrollBar()->value();
    const int textWidth = fontMetrics().horizontalAdvance(text);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The row reaches the viewport's right edge, or further if its text needs it: at x 60 in a
    // viewport of 300, a text of 400 with margin 3 makes it 407 wide instead of 240.
    option.rect = QRect(x, y, std::max(viewport()->width() - x, textWidth + 2 * margin + 1), m_rowHeight);
    if (selected) {
        option.state |= QStyle::State_Selected;
        if (hasFocus()) option.state |= QStyle::State_HasFocus;
    }
    if (!hasFocus()) option.palette.setCurrentColorGroup(QPalette::Inactive);
    return option;
}

void JsonTreeControl::paintBranches(QPainter& painter, const JsonTreePath& node, bool selected, int y) {
    const std::size_t depth = JsonTreeRows::depth(node);
    const int scroll = horizontalScrollBar()->value();
    // Only the levels whose column shows are drawn: a node a million levels down has a million.
    const std::size_t first = std::size_t(std::max(0, scroll / m_indentation));
    // Scrolled by 50 in a viewport of 100 with an indentation of 20, levels 2 to 8 are drawn, or
    // fewer if the node is less deep. A node whose columns all lie to the left draws none.
    const std::size_t last =
        std::min<std::size_t>(depth, first + std::size_t(viewport()->width() / m_indentation) + 1);
    QStyleOption option;
    option.initFrom(this);
    const bool decorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    for (std::size_t level = first; level <= last; ++level) {
        option.rect = QRect(int(level) * m_indentation - scroll, y, m_indentation, m_rowHeight);
        option.state = QStyle::State_None;
        if (isEnabled()) option.state |= QStyle::State_Enabled;
        if (selected && decorationSelected) option.state |= QStyle::State_Selected;
        if (JsonTreeRows::hasNextSiblingAt(node, level)) option.state |= QStyle::State_Sibling;
        // Columns to the left of this one carry only the ancestors' connecting lines; the node's
        // own column also gets its expand mark.
        if (level == depth) {
            option.state |= QStyle::State_Item;
            if (m_rows.hasChildren(node)) option.state |= QStyle::State_Children;
            if (m_rows.isExpanded(node)) option.state |= QStyle::State_Open;
        }
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
    }
}

void JsonTreeControl::paintRow(QPainter& painter, const JsonTreePath& node, int y) {
    const bool selected = m_current && *m_current == node;
    const QString text = drawnLabel(node);
    const QStyleOptionViewItem option = itemOption(node, selected, y, text);
    // Such styles highlight the full width, branches included. The panel has to come first, or it
    // would cover the branches and the label.
    if (selected && style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this)) {
        QStyleOptionViewItem rowOption = option;
        rowOption.rect = QRect(0, y, viewport()->width(), m_rowHeight);
        rowOption.text.clear();
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &rowOption, &painter, this);
    }
    paintBranches(painter, node, selected, y);
    style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);
    // Adding the scroll offset back gives a width that does not depend on the scroll position: x
    // 10, scrolled by 50, with a width of 400 makes 460.
    const int right = option.rect.left() + horizontalScrollBar()->value() + option.rect.width();
    if (right > m_contentWidth) m_contentWidth = right;
}

void JsonTreeControl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const std::uint64_t rows = m_rows.rowCount();
    if (m_topRow >= rows) return;
    const int widthBefore = m_contentWidth;
    // For a repaint area starting at 45 with rows of 20, drawing starts two rows below the top
    // one, at y 40, so that a row cut by the edge is drawn whole.
    const std::uint64_t firstRow = m_topRow + std::uint64_t(event->rect().top() / m_rowHeight);
    if (firstRow >= rows) return;
    JsonTreePath node = m_rows.nodeAt(firstRow);
    int y = int(firstRow - m_topRow) * m_rowHeight;
    for (; y <= event->rect().bottom(); y += m_rowHeight) {
        paintRow(painter, node, y);
        if (!m_rows.next(node)) break;
    }
    // Painting may have met a wider row; the bars are adjusted only then, not on every repaint.
    if (m_contentWidth != widthBefore) syncScrollBars();
}
