#pragma once

#include "json/json_tree_rows.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>

#include <memory>
#include <optional>

class JsonDocument;
class QStyleOptionViewItem;

// The window's JSON tree: a tree view drawn and driven like Qt's own (lines and expand marks from
// the style, one selected row that is also the current one, arrows, Page Up/Down, Home/End, +, -,
// * for everything below, typing to select by the start of a label, double-click and the expand
// marks to open and close, Ctrl+C to copy the current label) over a JsonTreeRows, so that only
// the rows on screen are ever looked at and expanding a whole big document stays cheap.
// Labels are drawn from their first limits::kJsonLabelDrawBytes bytes, on one line, never cut at
// the view's width: the view scrolls sideways to the end of the widest row drawn so far.
class JsonTreeControl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit JsonTreeControl(QWidget* parent = nullptr);
    ~JsonTreeControl() override;

    // Shows `document` (an empty tree for null): the old tree and its state go at once, the root's
    // value node is expanded one level and becomes the current, selected row.
    void showDocument(std::shared_ptr<JsonDocument> document);
    const JsonTreeRows& rows() const { return m_rows; }
    std::uint64_t rowCount() const { return m_rows.rowCount(); }

    // The current row's node; none in an empty tree.
    const std::optional<JsonTreePath>& currentNode() const { return m_current; }
    void setCurrentNode(const JsonTreePath& node);
    bool isExpanded(const JsonTreePath& node) const { return m_rows.isExpanded(node); }
    void setExpanded(const JsonTreePath& node, bool expanded);
    void expandAll(const JsonTreePath& node);
    // Selects the next row, from the current one on and round to the top, whose label starts with
    // the text typed so far, as Qt's item views do.
    void keyboardSearch(const QString& text);
    // Puts the current row's whole label on the clipboard; a label longer than the copy limit
    // (limits::kJsonLabelCopyBytes) is not copied, and statusMessage() says so.
    void copyCurrentLabel();
    void setCopyLimit(std::size_t bytes) { m_copyLimit = bytes; }

    std::uint64_t topRow() const { return m_topRow; }
    int rowHeight() const { return m_rowHeight; }
    // The row at a point of the viewport, if there is one.
    std::optional<std::uint64_t> rowAt(const QPoint& viewportPoint) const;
    QRect rowRect(std::uint64_t row) const;
    // The text a row draws and the one its tooltip shows.
    QString drawnLabel(const JsonTreePath& node) const;
    QString toolTipLabel(const JsonTreePath& node) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // A message for the status line (the copy key refusing a label too long to copy).
    void statusMessage(const QString& text);
    void currentNodeChanged();
    // `node` opened or closed.
    void expandedChanged(const JsonTreePath& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    // As in Qt's item views, text an input method commits goes to the keyboard search.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measureRows();
    void syncScrollBars();
    void scrollToRow(std::uint64_t row);
    void moveCurrentToRow(std::uint64_t row);
    void afterRowsChanged();
    bool toggleAtDecoration(const QPoint& viewportPoint);
    int indentOf(std::size_t depth) const;
    void paintRow(QPainter& painter, const JsonTreePath& node, int y);
    void paintBranches(QPainter& painter, const JsonTreePath& node, bool selected, int y);
    QStyleOptionViewItem itemOption(const JsonTreePath& node, bool selected, int y,
                                    const QString& text) const;
    int visibleRows() const;
    bool moveByKey(int key);

    JsonTreeRows m_rows;
    std::optional<JsonTreePath> m_current;
    std::uint64_t m_topRow = 0;
    int m_rowHeight = 18;
    int m_indentation = 20;
    // The widest row drawn since the document was shown: how far the view scrolls sideways.
    int m_contentWidth = 0;
    std::size_t m_copyLimit;
    QString m_search;
    QElapsedTimer m_searchClock;
};
