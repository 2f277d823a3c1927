// The JSON tree's keyboard, mouse and tooltip handling, as Qt's tree view handles them.
#include "json_tree_control.h"

#include "base/program_limits.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace {

// A label is searched by its start: a label starts with `wanted` only if its first bytes do, at
// most four UTF-8 bytes a UTF-16 unit.
bool labelStartsWith(const JsonTreeRows& rows, const JsonTreePath& node, const QString& wanted) {
    const std::string head = rows.label(node, 4 * std::size_t(wanted.size()) + 4);
    return QString::fromUtf8(head.data(), qsizetype(head.size())).startsWith(wanted, Qt::CaseInsensitive);
}

} // namespace

void JsonTreeControl::keyboardSearch(const QString& text) {
    const std::uint64_t rows = m_rows.rowCount();
    if (rows == 0) return;
    bool skipCurrent = false;
    if (text.isEmpty() || !m_searchClock.isValid() ||
        m_searchClock.elapsed() > QApplication::keyboardInputInterval()) {
        m_search = text;
        skipCurrent = m_current.has_value();
    } else {
        m_search += text;
    }
    m_searchClock.start();
    if (m_search.isEmpty()) return;
    // Pressing one key again and again steps through the labels that start with it.
    const bool sameKey = m_search.size() > 1 && m_search.count(m_search.back()) == m_search.size();
    const QString wanted = sameKey ? QString(m_search.front()) : m_search;
    std::uint64_t start = m_current ? m_rows.rowOf(*m_current) : 0;
    if (skipCurrent || sameKey) start = start + 1 < rows ? start + 1 : 0;
    JsonTreePath node = m_rows.nodeAt(start);
    for (std::uint64_t seen = 0; seen < rows; ++seen) {
        if (labelStartsWith(m_rows, node, wanted)) {
            setCurrentNode(node);
            return;
        }
        if (!m_rows.next(node)) node = JsonTreePath();
    }
}

void JsonTreeControl::copyCurrentLabel() {
    if (!m_current) return;
    // Measured first: a label too long to copy is never made, and one that is copied is made
    // once into memory of its size.
    const std::size_t length = m_rows.labelLength(*m_current, m_copyLimit + 1);
    if (length > m_copyLimit) {
        const QString size = m_copyLimit >= (1u << 20) ? QStringLiteral("%1 MB").arg(m_copyLimit >> 20)
                                                       : QStringLiteral("%1 bytes").arg(m_copyLimit);
        emit statusMessage(QStringLiteral("The label was not copied: it is longer than %1.").arg(size));
        return;
    }
    QByteArray label(qsizetype(length), Qt::Uninitialized);
    m_rows.writeLabel(*m_current, label.data(), length);
    // As UTF-8, the form the label has and the one the desktop's clipboard hands on: made into
    // UTF-16 only if something reads it as a QString.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), label);
    QApplication::clipboard()->setMimeData(data);
}

// The moves of the keys that only move the current row; false for any other key.
bool JsonTreeControl::moveByKey(int key) {
    const std::uint64_t rows = m_rows.rowCount();
    if (rows == 0 || !m_current) return false;
    const std::uint64_t row = m_rows.rowOf(*m_current);
    const auto page = std::uint64_t(visibleRows());
    switch (key) {
    case Qt::Key_Up: moveCurrentToRow(row > 0 ? row - 1 : 0); return true;
    case Qt::Key_Down: moveCurrentToRow(row + 1); return true;
    case Qt::Key_PageUp: moveCurrentToRow(row > page ? row - page : 0); return true;
    case Qt::Key_PageDown: moveCurrentToRow(row + page); return true;
    case Qt::Key_Home: moveCurrentToRow(0); return true;
    case Qt::Key_End: moveCurrentToRow(rows - 1); return true;
    default: return false;
    }
}

void JsonTreeControl::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copyCurrentLabel();
        return;
    }
    if (moveByKey(event->key())) return;
    if (m_current) {
        const JsonTreePath current = *m_current;
        switch (event->key()) {
        case Qt::Key_Left: // collapse, else go up to the parent, else scroll
            if (m_rows.isExpanded(current))
                setExpanded(current, false);
            else if (!current.steps.empty())
                setCurrentNode(JsonTreeRows::parentOf(current));
            else
                horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Right: // expand, else go down to the first child, else scroll
            if (m_rows.hasChildren(current) && !m_rows.isExpanded(current))
                setExpanded(current, true);
            else if (m_rows.isExpanded(current))
                moveCurrentToRow(m_rows.rowOf(current) + 1);
            else
                horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        case Qt::Key_Plus: setExpanded(current, true); return;
        case Qt::Key_Minus: setExpanded(current, false); return;
        case Qt::Key_Asterisk: expandAll(current); return;
        default: break;
        }
    }
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    // By its first character, not its first UTF-16 unit: an emoji comes as a surrogate pair.
    if (!text.isEmpty() && held == Qt::NoModifier && QChar::isPrint(text.toUcs4().front())) {
        keyboardSearch(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void JsonTreeControl::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) return event->ignore();
    keyboardSearch(event->commitString());
    event->accept();
}

QVariant JsonTreeControl::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    // The input method's window opens by the current row.
    case Qt::ImCursorRectangle: return m_current ? rowRect(m_rows.rowOf(*m_current)) : QRect();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// A click on a node's expand mark opens or closes it, as in Qt's tree view.
bool JsonTreeControl::toggleAtDecoration(const QPoint& viewportPoint) {
    const std::optional<std::uint64_t> row = rowAt(viewportPoint);
    if (!row) return false;
    const JsonTreePath node = m_rows.nodeAt(*row);
    const int markLeft = indentOf(JsonTreeRows::depth(node)) - m_indentation - horizontalScrollBar()->value();
    if (!m_rows.hasChildren(node) || viewportPoint.x() < markLeft ||
        viewportPoint.x() >= markLeft + m_indentation)
        return false;
    setExpanded(node, !m_rows.isExpanded(node));
    return true;
}

void JsonTreeControl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && toggleAtDecoration(point)) return;
    if (const std::optional<std::uint64_t> row = rowAt(point)) setCurrentNode(m_rows.nodeAt(*row));
}

void JsonTreeControl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || toggleAtDecoration(point)) return;
    const std::optional<std::uint64_t> row = rowAt(point);
    if (!row) return;
    const JsonTreePath node = m_rows.nodeAt(*row);
    setCurrentNode(node);
    if (m_rows.hasChildren(node)) setExpanded(node, !m_rows.isExpanded(node));
}

bool JsonTreeControl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<std::uint64_t> row = rowAt(help->pos());
        if (!row) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QString tip = toolTipLabel(m_rows.nodeAt(*row));
        // As rich text, so that a label that looks like markup shows as it is.
        QToolTip::showText(help->globalPos(), tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip),
                           viewport(), rowRect(*row));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
