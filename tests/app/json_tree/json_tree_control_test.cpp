// The window's JSON tree control, shown offscreen and driven with real key and mouse events.
#include "accessible_events.h"
#include "base/program_limits.h"
#include "json_outline.h"
#include "json_tree_control.h"
#include "qt_printers.h"
#include "json/json_document.h"
#include "json/json_parser.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// One object with ten members, so the root expanded one level gives 11 rows. It mixes value types,
// empty containers, the largest unsigned 64-bit number and escapes, and goes beyond strict JSON
// with a single-quoted key and string and the bare key w.
const char* const kSample =
    R"({"name":"Ann","tags":["a","b",[]],"age":30,"big":18446744073709551615,"ok":true,"score":9.5,)"
    R"("x":null,"nested":{"k":{"deeper":[1,{"z":"\u00e9\n"}]},"e":{}},'q':'it\'s',w:-1e-3})";

std::shared_ptr<JsonDocument> parse(const QByteArray& body) {
    return parseJsonDocument(body);
}

// The rows shown, as jsonOutline prints a tree.
std::string shownOutline(const JsonTreeControl& tree) {
    std::string outline;
    const JsonTreeRows& rows = tree.rows();
    // Only rows under expanded nodes have a row number, so collapsed parts are missing from the
    // outline. It equals the full jsonOutline text only once everything is expanded.
    for (std::uint64_t row = 0; row < rows.rowCount(); ++row) {
        const JsonTreePath node = rows.nodeAt(row);
        outline += std::string(2 * JsonTreeRows::depth(node), ' ') + rows.label(node) + '\n';
    }
    return outline;
}

// Safe to call with no current node, unlike currentRow, which dereferences the node and so needs
// one.
std::string currentLabel(const JsonTreeControl& tree) {
    return tree.currentNode() ? tree.rows().label(*tree.currentNode()) : "(none)";
}

std::uint64_t currentRow(const JsonTreeControl& tree) {
    return tree.rows().rowOf(*tree.currentNode());
}

// Gives each test a shown, active and focused tree. The document is loaded by show(), and press()
// sends keys to the control itself, while mouse events go to its viewport, the coordinate system
// rowPoint() answers in.
class JsonTree : public ::testing::Test {
protected:
    JsonTree() {
        tree.resize(300, 10 * 20);
        tree.show();
        QApplication::setActiveWindow(&tree);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and
        // GoogleTest can't use it in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tree));
        tree.setFocus();
    }
    void show(const QByteArray& body) { tree.showDocument(parse(body)); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&tree, Qt::Key(key), modifiers);
    }
    // The y is the middle of the row, so a click can't fall on the border to its neighbour; x is
    // measured from the viewport's left edge and takes no account of the row's depth.
    QPoint rowPoint(std::uint64_t row, int x) const { return {x, tree.rowRect(row).center().y()}; }

    JsonTreeControl tree;
};

} // namespace

TEST_F(JsonTree, ShowsTheRootExpandedOneLevelAndSelected) {
    show(kSample);
    EXPECT_EQ(tree.rowCount(), 11u);
    EXPECT_EQ(tree.currentNode(), JsonTreePath());
    EXPECT_TRUE(tree.isExpanded(JsonTreePath()));
    // Row 0 is the root and row 1 is "name", so row 2 is "tags": a container that must start
    // collapsed.
    EXPECT_FALSE(tree.isExpanded(tree.rows().nodeAt(2)));
    EXPECT_EQ(tree.rows().label(tree.rows().nodeAt(10)), "w");

    show("42");
    EXPECT_EQ(shownOutline(tree), "42\n");
    EXPECT_EQ(tree.currentNode(), JsonTreePath());
    show("null");
    // The label of null is empty, so its single row prints as a bare line break. That differs from
    // no document at all, which has no rows and no current node.
    EXPECT_EQ(shownOutline(tree), "\n");
    tree.showDocument(nullptr);
    EXPECT_EQ(tree.rowCount(), 0u);
    EXPECT_FALSE(tree.currentNode());
    // Painting with no document must work too; the picture itself is not looked at.
    tree.grab();
}

TEST_F(JsonTree, KeysMoveExpandAndCollapseAsInQtsTreeView) {
    // A member or element takes a row for its key or index, with its value as the one child row
    // below it. Right on "a" therefore adds one row (4 to 5), and + on the array adds the rows "0"
    // and "1" (5 to 7). The same rule gives 15 rows for the whole document.
    show(R"({"a":[1,{"b":2}],"c":3,"d":[4]})");
    const struct {
        const char* name;
        int key;
        std::string current;
        std::uint64_t rows;
    } steps[] = {
        {"Down to a", Qt::Key_Down, "a", 4},
        {"Right expands a", Qt::Key_Right, "a", 5},
        {"Right again goes to its child", Qt::Key_Right, R"([1, { "b" : 2 }])", 5},
        {"+ expands", Qt::Key_Plus, R"([1, { "b" : 2 }])", 7},
        {"* expands all below", Qt::Key_Down, "0", 7},
        {"End goes to the last row", Qt::Key_End, "d", 7},
        {"* on d", Qt::Key_Asterisk, "d", 10},
        {"End again", Qt::Key_End, "4", 10},
        {"Left goes up to the parent", Qt::Key_Left, "0", 10},
        {"Left collapses", Qt::Key_Left, "0", 9},
        {"Home goes to the root", Qt::Key_Home, R"({ "a" : [1, { "b" : 2 }], "c" : 3, "d" : [4] })", 9},
        {"Page Down goes a page down or to the end", Qt::Key_PageDown, "0", 9},
        {"Page Up goes a page up or to the top", Qt::Key_PageUp,
         R"({ "a" : [1, { "b" : 2 }], "c" : 3, "d" : [4] })", 9},
        {"- collapses the root", Qt::Key_Minus, R"({ "a" : [1, { "b" : 2 }], "c" : 3, "d" : [4] })", 1},
        {"* expands everything", Qt::Key_Asterisk, R"({ "a" : [1, { "b" : 2 }], "c" : 3, "d" : [4] })", 15},
        {"Up at the top stays", Qt::Key_Up, R"({ "a" : [1, { "b" : 2 }], "c" : 3, "d" : [4] })", 15},
    };
    // The steps build on one another: each starts from the current row and expansion the one
    // before left. On "d", for example, * adds "[4]", "0" and "4", taking 7 rows to 10, and
    // collapsing that "0" later hides "4" and leaves 9.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        press(step.key);
        EXPECT_EQ(currentLabel(tree), step.current);
        EXPECT_EQ(tree.rowCount(), step.rows);
    }
    // The last * expanded the whole tree, so the rows can be compared with the outline made
    // straight from the JSON text.
    EXPECT_EQ(shownOutline(tree), jsonOutline(R"({"a":[1,{"b":2}],"c":3,"d":[4]})"));
}

TEST_F(JsonTree, CollapsingAnAncestorOfTheCurrentRowMakesItCurrent) {
    show(R"({"a":{"b":{"c":1}}})");
    press(Qt::Key_Asterisk);
    press(Qt::Key_End);
    EXPECT_EQ(currentLabel(tree), "1");
    // Row 1 is "a". Collapsing it hides the current row "1" five levels further down, and the
    // current node has to move to a row that is still shown; only the root and "a" remain.
    tree.setExpanded(tree.rows().nodeAt(1), false);
    EXPECT_EQ(currentLabel(tree), "a");
    EXPECT_EQ(tree.rowCount(), 2u);
}

TEST_F(JsonTree, MouseSelectsAndOpensAsInQtsTreeView) {
    show(R"({"a":[1,2],"b":{"c":3}})");
    // The indentation comes from the style, so the click positions below hold for whatever width
    // it uses.
    const int indent = tree.style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, &tree);
    // Row 1 ("a") is at level 1: its expand mark is the second column, its label after it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rowPoint(1, indent + indent / 2));
    EXPECT_EQ(tree.rowCount(), 4u) << "the mark expands";
    EXPECT_EQ(currentLabel(tree), R"({ "a" : [1, 2], "b" : { "c" : 3 } })") << "and selects nothing";
    // Opening "a" put its value row at 2, which moved "b" from row 2 to row 3.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rowPoint(3, 2 * indent + 10));
    EXPECT_EQ(currentLabel(tree), "b");
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rowPoint(3, 2 * indent + 10));
    EXPECT_EQ(tree.rowCount(), 5u) << "a double-click opens";
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rowPoint(3, 2 * indent + 10));
    EXPECT_EQ(tree.rowCount(), 4u) << "and closes";
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rowPoint(1, indent + indent / 2));
    EXPECT_EQ(tree.rowCount(), 3u) << "the mark collapses";
    // Three rows are left at this point, so a spot just above the viewport's lower edge has no row
    // under it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(10, tree.viewport()->height() - 2));
    EXPECT_EQ(currentLabel(tree), "b") << "a click below the rows changes nothing";
}

TEST_F(JsonTree, TypingSelectsTheNextRowWhoseLabelStartsWithTheTypedText) {
    show(kSample);
    const struct {
        const char* name;
        const char* typed;
        const char* current;
    } steps[] = {
        {"one letter, case ignored", "A", "age"},
        {"the same letter again goes on", "a", "age"}, // only one other label starts with a: none after
        {"a new search starts after the current row", "o", "ok"},
        {"letters typed together make one text", "na", "name"},
        {"nothing found leaves the row", "zz", "name"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Waits until the typed text has expired, or the letters of this step would be added to
        // those of the step before. The letters within one step are sent without a pause and so
        // form one search text.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        // Searches wrap round: from "ok" the text "na" passes the end and finds "name" near the
        // top.
        QTest::keyClicks(&tree, step.typed);
        EXPECT_EQ(currentLabel(tree), step.current);
    }
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // The root's label starts with { "name", so this matches only if the search ignores case and
    // includes the root row.
    QTest::keyClicks(&tree, "{ \"NAME");
    EXPECT_EQ(tree.currentNode(), JsonTreePath()) << "the root's label is searched by its start";
}

// Text an input method commits searches as typed text does, as in Qt's tree view (the oracle: a
// QTreeWidget holding the same labels); pre-edit text alone searches nothing.
TEST_F(JsonTree, AnInputMethodsTextSearchesAsInQtsTreeView) {
    // Two labels share their first character, U+6771, and differ in the second. Committing it
    // finds row 2, and U+5317 after it has to extend the text and move on to row 3.
    show(R"({"\u4e2d\u6587":1,"\u6771\u4eac":2,"\u6771\u5317":3,"ab":4})");
    QTreeWidget stock;
    // The labels become top-level items in row order, root included, so an item's index in the
    // stock tree equals the row number in the control.
    for (std::uint64_t row = 0; row < tree.rows().rowCount(); ++row)
        stock.addTopLevelItem(
            new QTreeWidgetItem({QString::fromStdString(tree.rows().label(tree.rows().nodeAt(row)))}));
    stock.setCurrentItem(stock.topLevelItem(0));
    EXPECT_TRUE(tree.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(tree.inputMethodQuery(Qt::ImEnabled).toBool());
    const struct {
        const char* name;
        QString preedit;
        QString commit;
    } steps[] = {
        {"pre-edit text alone", QStringLiteral("\u3068\u3046"), QString()},
        {"a committed character", QString(), QStringLiteral("\u6771")},
        {"the next character of the same label", QString(), QStringLiteral("\u5317")},
    };
    // There is no wait between these steps, on purpose: the second committed character has to join
    // the first within the keyboard input interval.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (QWidget* widget : {static_cast<QWidget*>(&tree), static_cast<QWidget*>(&stock)}) {
            // Both strings are set in each step, one of them empty, so the first step carries
            // pre-edit text with nothing committed.
            QInputMethodEvent event(step.preedit, {});
            event.setCommitString(step.commit);
            QApplication::sendEvent(widget, &event);
        }
        EXPECT_EQ(currentRow(tree), std::uint64_t(stock.indexOfTopLevelItem(stock.currentItem())));
    }
    // Guards against both widgets agreeing on a row number while holding different labels there.
    EXPECT_EQ(currentLabel(tree), stock.currentItem()->text(0).toStdString());
}

// A typed character beyond U+FFFF (an emoji, two UTF-16 units) searches as it does in Qt's tree view:
// the oracle is a QTreeView over a QStandardItemModel holding the same labels, sent the same keys.
TEST_F(JsonTree, TypingAnEmojiSearchesAsInQtsTreeView) {
    // Two labels start with the same emoji, at rows 1 and 3, so a repeated search has somewhere to
    // go on to. The key U+00E4 is looked for by its capital, which tests case folding outside
    // ASCII.
    show(R"({"\ud83d\ude00 smile":1,"b":2,"\ud83d\ude00 grin":3,"\ud83c\udf89":4,"\u00e4":5,"z":6})");
    QStandardItemModel model;
    for (std::uint64_t row = 0; row < tree.rows().rowCount(); ++row)
        model.appendRow(
            new QStandardItem(QString::fromStdString(tree.rows().label(tree.rows().nodeAt(row)))));
    QTreeView stock;
    stock.setModel(&model);
    stock.resize(300, 200);
    stock.show();
    // Both widgets have to start from the root row, as the result of a search depends on where it
    // begins.
    stock.setCurrentIndex(model.index(0, 0));
    const QString smile = QStringLiteral("\U0001F600");
    const QString party = QStringLiteral("\U0001F389");
    const struct {
        const char* name;
        QString typed;  // one key press each
        bool committed; // through an input method instead of a key
    } steps[] = {
        {"an emoji", smile, false},
        {"the same emoji again goes on", smile, false},
        {"another emoji", party, false},
        {"an emoji and a letter after it", smile + " ", false},
        {"an emoji an input method commits", party, true},
        {"a letter beyond Latin-1 still", QStringLiteral("\u00c4"), false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Without this pause an emoji would be appended to the text of the previous step instead
        // of starting a new search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        for (QWidget* widget : {static_cast<QWidget*>(&tree), static_cast<QWidget*>(&stock)}) {
            if (step.committed) {
                QInputMethodEvent event;
                event.setCommitString(step.typed);
                QApplication::sendEvent(widget, &event);
                continue;
            }
            // Splitting by code point puts both UTF-16 halves of an emoji into one key event. The
            // key code is 0, so the text alone says what was typed.
            for (const char32_t character : step.typed.toUcs4()) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&character, 1));
                QApplication::sendEvent(widget, &key);
            }
        }
        EXPECT_EQ(currentRow(tree), std::uint64_t(stock.currentIndex().row()))
            << stock.currentIndex().data().toString().toStdString();
    }
    // A fixed end point beside the oracle: the last step must reach the key U+00E4, so the test
    // can't pass with both widgets stuck on one row.
    EXPECT_EQ(currentLabel(tree), "\u00e4");
}

TEST_F(JsonTree, TypingFindsTheRootOfAHugeDocumentFromItsStart) {
    // The string holds 20 MiB, so the root's label is just as long although only its first
    // character matters to the search.
    show("[\"" + QByteArray(20 << 20, 'x') + "\"]");
    // Moves off the root first, so that the search has to find it again by wrapping round from row
    // 1.
    press(Qt::Key_Down);
    QTest::keyClicks(&tree, "[");
    EXPECT_EQ(tree.currentNode(), JsonTreePath());
}

TEST_F(JsonTree, TheExpandedStateSurvivesScrolling) {
    QByteArray body = "[";
    for (int i = 0; i < 500; ++i)
        body += (i ? "," : "") + QByteArray("[") + QByteArray::number(i) + "]";
    body += "]";
    show(body);
    // The nodes are expanded from top to bottom because each expansion shifts the rows below it.
    // Member i starts at row i + 1; once member 2 has opened with one extra row, member 398 is at
    // row 400, and after that one opens, member 399 is at row 402.
    tree.setExpanded(tree.rows().nodeAt(3), true);   // member 2
    tree.setExpanded(tree.rows().nodeAt(400), true); // member 398
    tree.expandAll(tree.rows().nodeAt(402));         // member 399
    const std::string before = shownOutline(tree);
    QScrollBar* bar = tree.verticalScrollBar();
    // Jumps across the whole range and paints at each stop, so rows leave the screen and come
    // back; the scroll bar counts in rows, and its value is the top row.
    for (const int value : {bar->maximum(), bar->maximum() / 2, 0, bar->maximum()}) {
        bar->setValue(value);
        EXPECT_EQ(tree.topRow(), std::uint64_t(value));
        tree.viewport()->grab();
    }
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_PageUp);
    EXPECT_EQ(shownOutline(tree), before);
    EXPECT_TRUE(tree.isExpanded(tree.rows().nodeAt(400)));
    // The last scroll position puts the final row at the bottom of a full page, so the maximum is
    // the row count less the rows that fit whole.
    EXPECT_EQ(bar->maximum(), int(tree.rowCount()) - tree.viewport()->height() / tree.rowHeight());
}

TEST_F(JsonTree, TheCurrentRowIsKeptInView) {
    QByteArray body = "[";
    for (int i = 0; i < 100; ++i)
        body += (i ? "," : "") + QByteArray::number(i);
    body += "]";
    show(body);
    // Whole rows that fit; a partly visible row at the bottom does not count as in view.
    const int page = tree.viewport()->height() / tree.rowHeight();
    press(Qt::Key_End);
    // With the root there are 101 rows, so at the end the top row is 101 less the page.
    EXPECT_EQ(tree.topRow(), tree.rowCount() - std::uint64_t(page));
    press(Qt::Key_PageUp);
    EXPECT_GE(currentRow(tree), tree.topRow());
    EXPECT_LT(currentRow(tree), tree.topRow() + std::uint64_t(page));
    press(Qt::Key_Home);
    EXPECT_EQ(tree.topRow(), 0u);
}

TEST_F(JsonTree, ClearingAfterExpandAllLetsTheDocumentGo) {
    QByteArray body = "[";
    for (int i = 0; i < 2000; ++i)
        body += (i ? "," : "") + QByteArray(R"({"id":1,"tags":["a","b"],"o":{"k":null}})");
    body += "]";
    std::shared_ptr<JsonDocument> document = parse(body);
    // A weak pointer sees the document's end without prolonging its life. The shared pointer is
    // moved into the tree below, so no owner stays behind in the test.
    const std::weak_ptr<JsonDocument> watch = document;
    tree.showDocument(std::move(document));
    press(Qt::Key_Asterisk);
    // An element takes 14 rows: its index and value, two for "id", six for "tags" with its two
    // strings, and four for "o" with the null inside. With the root that makes 28001.
    EXPECT_EQ(tree.rowCount(), 1u + 2000 * 14);
    // Moving and painting first gives the control the chance to take hold of nodes near the end,
    // which it must drop along with the document.
    press(Qt::Key_End);
    tree.viewport()->grab();
    tree.showDocument(nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tree.rowCount(), 0u);
    EXPECT_EQ(tree.verticalScrollBar()->maximum(), 0);
    tree.viewport()->grab();
    show("[1]");
    EXPECT_EQ(shownOutline(tree), "[1]\n  0\n")
        << "a new document starts with nothing expanded below the root";
}

TEST_F(JsonTree, AMillionLevelsExpandScrollAndPaint) {
    constexpr int kDepth = 1'000'000;
    // Code that recursed once per level could exhaust the stack here, be it in parsing, expanding,
    // painting or freeing the document.
    show(QByteArray(kDepth, '[') + QByteArray(kDepth, ']'));
    press(Qt::Key_Asterisk);
    // The outermost array takes one row, and each of the 999,999 inside it takes two, its index
    // and itself: 1,999,999 rows. The innermost is therefore at depth 1,999,998.
    EXPECT_EQ(tree.rowCount(), 2u * kDepth - 1);
    press(Qt::Key_End);
    EXPECT_EQ(JsonTreeRows::depth(*tree.currentNode()), 2u * (kDepth - 1));
    EXPECT_EQ(currentLabel(tree), "[]");
    tree.viewport()->grab();
    // The innermost array is empty and has nothing to collapse, so Left goes to its parent, the
    // index row one level up.
    press(Qt::Key_Left);
    EXPECT_EQ(JsonTreeRows::depth(*tree.currentNode()), 2u * (kDepth - 1) - 1);
    tree.showDocument(nullptr);
}

TEST_F(JsonTree, DrawsOnlyTheStartOfAHugeLabelAndScrollsSidewaysToItsEnd) {
    const std::string bigString(3 * limits::kJsonLabelDrawBytes, 'x');
    show(QByteArray::fromStdString("[\"" + bigString + "\",\"a\\tb\"]"));
    const JsonTreePath root;
    const QString whole = QString::fromStdString(tree.rows().label(root));
    // The label is ASCII up to the cut, so the byte limit is also the number of QChars kept;
    // U+2026 marks the cut.
    EXPECT_EQ(tree.drawnLabel(root), whole.left(qsizetype(limits::kJsonLabelDrawBytes)) + QChar(0x2026));
    // Row 2 is the second element; its value appears at row 3, where the tab has to be drawn as
    // the visible symbol U+2409.
    tree.setExpanded(tree.rows().nodeAt(2), true);
    EXPECT_EQ(tree.drawnLabel(tree.rows().nodeAt(3)), QString::fromUtf8("a\u2409b"));

    tree.viewport()->grab();
    QScrollBar* sideways = tree.horizontalScrollBar();
    const int drawnWidth = tree.fontMetrics().horizontalAdvance(tree.drawnLabel(root));
    // Maximum plus viewport width is the full width that can be scrolled to. It has to reach the
    // end of the drawn label but exceed it by less than 100 pixels, so the part of the label that
    // is not drawn adds no empty space.
    EXPECT_GE(sideways->maximum() + tree.viewport()->width(), drawnWidth) << "the end of the drawn label";
    EXPECT_LT(sideways->maximum() + tree.viewport()->width(), drawnWidth + 100);
}

TEST_F(JsonTree, ADrawnLabelIsNeverCutInsideACharacter) {
    // The padding of 0 to 3 bytes shifts the four-byte characters, so the byte limit falls on each
    // possible offset within one.
    for (std::size_t pad = 0; pad < 4; ++pad) {
        SCOPED_TRACE(pad);
        std::string text(pad, 'a');
        // Runs at least eight bytes past the limit, so the label is certain to be cut.
        while (text.size() < limits::kJsonLabelDrawBytes + 8)
            text += "\xF0\x9F\x98\x80"; // one four-byte character
        show(QByteArray::fromStdString("\"" + text + "\""));
        const QString drawn = tree.drawnLabel(JsonTreePath());
        EXPECT_FALSE(drawn.contains(QChar::ReplacementCharacter));
        // Dropping the last QChar removes the added ellipsis; what is left must be an unchanged
        // beginning of the text.
        EXPECT_TRUE(QString::fromStdString(text).startsWith(drawn.chopped(1)));
    }
}

TEST_F(JsonTree, TooltipsShowTheLabelBoundedWithANoteWhenCut) {
    // The word "tail" lies wholly beyond the limit, so it must not appear in the tooltip.
    const std::string longText = std::string(limits::kJsonLabelTipBytes, 'y') + "tail";
    show(QByteArray::fromStdString(R"({"short":"a<b>\nc","long":")" + longText + "\"}"));
    // With everything open the rows are root, "short", its value, "long", its value, which is why
    // the cases use rows 2 and 4.
    press(Qt::Key_Asterisk);
    const struct {
        const char* name;
        std::uint64_t row;
        QString tip;
    } cases[] = {
        {"a short label whole, control characters as symbols, markup as text", 2,
         QString::fromUtf8("a<b>\u240Ac")},
        {"a long one cut, in lines, with a note", 4,
         [] {
             QString tip;
             // Builds only full lines, so the expected text holds as long as the byte limit is a
             // multiple of the line length.
             for (std::size_t at = 0; at < limits::kJsonLabelTipBytes; at += limits::kJsonLabelTipLineChars)
                 tip += (at ? "\n" : "") + QString(limits::kJsonLabelTipLineChars, 'y');
             return tip + QChar(0x2026) + "\n(The label goes on; Ctrl+C copies all of it.)";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree.toolTipLabel(tree.rows().nodeAt(c.row)), c.tip);
        const QPoint at = rowPoint(c.row, 80);
        QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        // The control has to hand Qt escaped text; otherwise the <b> in the first case would be
        // taken as markup.
        EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText(c.tip));
        // Hidden between cases, so the next visibility check can't be met by the old tooltip.
        QToolTip::hideText();
    }
}

TEST_F(JsonTree, CtrlCCopiesTheWholeLabelOrSaysWhyNot) {
    const std::string big(3 * limits::kJsonLabelDrawBytes, 'z');
    show(QByteArray::fromStdString("{\"k\":\"" + big + "\"}"));
    QStringList messages;
    QObject::connect(&tree, &JsonTreeControl::statusMessage,
                     [&](const QString& text) { messages.append(text); });
    press(Qt::Key_C, Qt::ControlModifier);
    // Copying is not bound by the drawing limit: the string is three times as long and still
    // arrives whole.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString("{ \"k\" : \"" + big + "\" }"));
    press(Qt::Key_Down);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "k");
    EXPECT_TRUE(messages.isEmpty());

    // The limit equals the length of the string alone. The root's label adds 12 characters around
    // it, 12012 bytes against 12000, and so is refused. The expected message has 12000 written out
    // and thus depends on kJsonLabelDrawBytes being 4000.
    tree.setCopyLimit(big.size());
    press(Qt::Key_Up);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "k") << "the clipboard keeps what it had";
    EXPECT_EQ(messages, QStringList{"The label was not copied: it is longer than 12000 bytes."});
}

TEST_F(JsonTree, ScreenReadersSeeTheRowsOnScreen) {
    show(R"({"a":[1],"b":2})");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&tree);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Tree);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    // Root, "a", its value "[1]" and "b" fit on the screen together, so child number and row
    // number agree here.
    ASSERT_EQ(access->childCount(), 4);
    const struct {
        const char* name;
        bool selected;
        bool expandable;
        bool expanded;
    } rows[] = {
        {R"({ "a" : [1], "b" : 2 })", false, true, true},
        {"a", true, true, true},
        {"[1]", false, true, false},
        {"b", false, true, false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].name);
        QAccessibleInterface* row = access->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::TreeItem);
        EXPECT_EQ(row->text(QAccessible::Name), rows[i].name);
        EXPECT_EQ(row->state().selected, rows[i].selected);
        EXPECT_EQ(row->state().expandable, rows[i].expandable);
        EXPECT_EQ(row->state().expanded, rows[i].expanded);
        EXPECT_EQ(row->parent(), access);
        EXPECT_EQ(access->indexOfChild(row), i);
        // Asks the other way round: the middle of a row's own rectangle must lead back to the same
        // object.
        EXPECT_EQ(access->childAt(row->rect().center().x(), row->rect().center().y()), row);
    }
    EXPECT_EQ(access->focusChild(), access->child(1));
    // The level is counted from one, so "a" at depth 1 is read as level 2.
    EXPECT_EQ(access->child(1)->text(QAccessible::Description), "level 2");
}

TEST_F(JsonTree, ScreenReadersGetAnObjectPerRowTheRowCountAndAToggle) {
    QByteArray body = "[0";
    for (int i = 1; i < 100; ++i)
        body += "," + QByteArray::number(i);
    show(body + "]");
    QStringList heard;
    // Focus entries hold the bare label and state changes carry a prefix, so one list can show
    // both kinds and their order.
    accessibleEvents::setTap([&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::Focus)
            heard.append(event.accessibleInterface()->text(QAccessible::Name));
        if (event.type() == QAccessible::StateChanged)
            heard.append("state " + event.accessibleInterface()->text(QAccessible::Name));
    });
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&tree);
    QAccessibleTableInterface* table = access->tableInterface();
    ASSERT_NE(table, nullptr);
    // The table counts all 101 rows of the expanded tree, while child() numbers start at the top
    // row on screen.
    EXPECT_EQ(table->rowCount(), 101);
    EXPECT_EQ(table->columnCount(), 1);
    QAccessibleInterface* top = access->child(0);
    const QString topName = top->text(QAccessible::Name);

    for (int i = 0; i < 30; ++i)
        press(Qt::Key_Down);
    ASSERT_GT(tree.topRow(), 0u) << "the tree scrolled";
    // Exactly one entry per key press: neither a doubled focus event nor a state change may slip
    // in between.
    ASSERT_EQ(heard.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(heard[i], QString::number(i)) << "each move is read with its own row's label";
    EXPECT_EQ(top->text(QAccessible::Name), topName) << "a row object keeps showing its own row";
    // After scrolling, child 0 is a different row, so it must be a different object and not the
    // old one with a new label.
    EXPECT_NE(access->child(0), top);
    EXPECT_EQ(access->child(0)->text(QAccessible::Name), tree.drawnLabel(tree.rows().nodeAt(tree.topRow())));
    // Row 0 is the root, so row 50 holds the element with index 49.
    QAccessibleInterface* fiftieth = table->cellAt(50, 0);
    EXPECT_EQ(fiftieth->text(QAccessible::Name), "49");
    EXPECT_EQ(fiftieth->tableCellInterface()->rowIndex(), 50);

    QAccessibleInterface* root = table->cellAt(0, 0);
    // A row keeps its object while it is off screen; asking for row 0 through the table gives the
    // pointer fetched before the scrolling.
    EXPECT_EQ(root, top);
    ASSERT_EQ(root->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::toggleAction()});
    heard.clear();
    root->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(root->state().collapsed);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_TRUE(heard.contains("state " + topName)) << heard.join(" / ").toStdString();
    root->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(root->state().expanded);
    EXPECT_EQ(table->rowCount(), 101);
    // The tap refers to the local list heard, so it is replaced before that list goes out of
    // scope.
    accessibleEvents::setTap({});
}
