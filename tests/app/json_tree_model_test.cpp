/*
 * Checks the item model that presents a parsed JSON document to Qt's views, the delegate that
 * shortens its labels, and the helper that puts a document into a QTreeView. The model tests walk
 * the index API directly and compare it with an independent result: Qt's model tester,
 * jsonOutline, or the base class's own search. The tests of the helper go through
 * showJsonDocumentInTree and look at the view's state afterwards. Very long labels and very deep
 * nesting are covered on both paths.
 */
#include "json_document.h"
#include "json_outline.h"
#include "json_parser.h"
#include "json_tree_delegate.h"
#include "json_tree_model.h"
#include "json_tree_node.h"
#include "json_tree_show.h"
#include "program_limits.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

const char* const kSample =
    R"({"name":"Ann","tags":["a","b",[]],"age":30,"big":18446744073709551615,"ok":true,"score":9.5,)"
    R"("x":null,"nested":{"k":{"deeper":[1,{"z":"\u00e9\n"}]},"e":{}},'q':'it\'s',w:-1e-3})";

// The model's tree, walked through its index API in display order, as jsonOutline prints a tree.
std::string modelOutline(const QAbstractItemModel& model, const QModelIndex& parent = {},
                         std::size_t depth = 0) {
    // Goes one call deeper per tree level, so it is meant for small documents; the million-level
    // test below walks with loops instead.
    std::string outline;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        outline.append(2 * depth, ' ');
        outline += index.data().toString().toStdString();
        outline += '\n';
        outline += modelOutline(model, index, depth + 1);
    }
    return outline;
}

std::shared_ptr<const JsonDocument> parse(const QByteArray& body) {
    return parseJsonDocument(body);
}

// Makes the inherited initStyleOption public, so that a test can see the text the delegate would
// draw without painting.
struct ExposedDelegate : JsonTreeDelegate {
    using JsonTreeDelegate::initStyleOption;
};

} // namespace

TEST(JsonTreeModel, PassesTheItemModelTester) {
    JsonTreeModel model;
    // Attached before the first document is set, so it also watches the changes from empty to
    // filled, to another document and back to empty; a broken model rule ends the test run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDocument(parse(kSample));
    QTreeView view;
    view.setModel(&model);
    view.expandAll(); // small document: makes every node while the tester watches
    model.setDocument(parse("[1,[2]]"));
    model.setDocument(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(JsonTreeModel, TheLazyTreeIsTheFullTree) {
    JsonTreeModel model;
    model.setDocument(parse(kSample));
    // Walking the model creates its nodes on the way, so a node missing or out of order shows up
    // as a differing line.
    EXPECT_EQ(modelOutline(model), jsonOutline(kSample));
}

TEST(JsonTreeModel, DrawsOnlyTheStartOfAHugeLabel) {
    const std::string bigString(3 * limits::kJsonLabelDrawBytes, 'x');
    JsonTreeModel model;
    model.setDocument(parse(QByteArray::fromStdString("[\"" + bigString + "\",\"a\\tb\"]")));
    const QModelIndex root = model.index(0, 0);
    const QString whole = root.data().toString();
    // The 12 further characters are the opening bracket and quote (2), the closing quote, comma
    // and blank (3), the second string with its tab written as an escape (6) and the closing
    // bracket (1).
    EXPECT_EQ(whole.size(), qsizetype(bigString.size() + 12));

    const QString drawn = root.data(JsonTreeModel::DrawnLabelRole).toString();
    EXPECT_EQ(drawn, whole.left(qsizetype(limits::kJsonLabelDrawBytes)) + QChar(0x2026));

    ExposedDelegate delegate;
    QStyleOptionViewItem option;
    delegate.initStyleOption(&option, root);
    // The delegate must take the shortened text, not the display text, which stays whole for other
    // uses.
    EXPECT_EQ(option.text, drawn);

    // The second element's index row is the parent here, and its only child is the value.
    const QModelIndex tab = model.index(0, 0, model.index(1, 0, root));
    EXPECT_EQ(tab.data().toString(), "a\tb");
    EXPECT_EQ(tab.data(JsonTreeModel::DrawnLabelRole).toString(), QString::fromUtf8("a\u2409b"));
}

TEST(JsonTreeModel, ADrawnLabelIsNeverCutInsideACharacter) {
    // Four paddings move the cut to each byte offset of a four-byte character; a split one would
    // decode to the replacement character.
    for (std::size_t pad = 0; pad < 4; ++pad) {
        SCOPED_TRACE(pad);
        const std::string text = std::string(pad, 'a') + [] {
            std::string s;
            while (s.size() < limits::kJsonLabelDrawBytes + 8)
                s += "\xF0\x9F\x98\x80"; // one four-byte character
            return s;
        }();
        JsonTreeModel model;
        model.setDocument(parse(QByteArray::fromStdString("\"" + text + "\"")));
        const QString drawn = model.index(0, 0).data(JsonTreeModel::DrawnLabelRole).toString();
        EXPECT_FALSE(drawn.contains(QChar::ReplacementCharacter));
        EXPECT_TRUE(QString::fromStdString(text).startsWith(drawn.chopped(1)));
    }
}

TEST(JsonTreeModel, SearchesLabelsByTheirStartAsQtDoes) {
    JsonTreeModel model;
    model.setDocument(parse(kSample));
    const QModelIndex root = model.index(0, 0);
    // Members are numbered from 0, so index 5 is "score". "tags" at index 1 lies before it and can
    // be found only by wrapping; without the wrap flag the same search must come back empty.
    const struct {
        const char* name;
        QModelIndex start;
        QString wanted;
        int hits;
        Qt::MatchFlags flags;
    } cases[] = {
        {"the root", root, "{ \"NAME", 1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"a member, case ignored", model.index(0, 0, root), "NE", 1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"wrapping round", model.index(5, 0, root), "ta", 1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"no wrap", model.index(5, 0, root), "ta", 1, Qt::MatchStartsWith},
        {"case counts", model.index(0, 0, root), "N", -1, Qt::MatchStartsWith | Qt::MatchCaseSensitive},
        {"every hit", model.index(0, 0, root), "", -1, Qt::MatchStartsWith | Qt::MatchWrap},
        {"a deeper level", model.index(0, 0, model.index(0, 0, model.index(7, 0, root))), "K", 1,
         Qt::MatchStartsWith | Qt::MatchWrap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.match(c.start, Qt::DisplayRole, c.wanted, c.hits, c.flags),
                  model.QAbstractItemModel::match(c.start, Qt::DisplayRole, c.wanted, c.hits, c.flags));
    }
}

TEST(JsonTreeModel, TypingInTheTreeFindsTheRootOfAHugeDocument) {
    QTreeView view;
    showJsonDocumentInTree(view, parse("[\"" + QByteArray(20 << 20, 'x') + "\"]"));
    view.keyboardSearch("[");
    EXPECT_EQ(view.currentIndex(), view.model()->index(0, 0));
}

TEST(JsonTreeShow, ExpandsTheRootOneLevelAndSelectsIt) {
    QTreeView view;
    showJsonDocumentInTree(view, parse(kSample));
    const QModelIndex root = view.model()->index(0, 0);
    EXPECT_EQ(view.model()->rowCount(), 1);
    EXPECT_TRUE(view.isExpanded(root));
    EXPECT_FALSE(view.isExpanded(view.model()->index(1, 0, root)));
    EXPECT_EQ(view.currentIndex(), root);
    EXPECT_TRUE(view.selectionModel()->isSelected(root));
    // Guards against the view being left with painting switched off after the document is shown.
    EXPECT_TRUE(view.updatesEnabled());

    showJsonDocumentInTree(view, parse("42"));
    EXPECT_EQ(view.model()->index(0, 0).data().toString(), "42");
    EXPECT_EQ(view.currentIndex(), view.model()->index(0, 0));

    showJsonDocumentInTree(view, nullptr);
    EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST(JsonTreeShow, AMillionLevelsShowAndCanBeWalkedDown) {
    constexpr int kDepth = 1'000'000;
    QByteArray body(kDepth, '[');
    body += QByteArray(kDepth, ']');
    QTreeView view;
    view.resize(400, 300);
    showJsonDocumentInTree(view, parse(body));
    view.grab();

    const QAbstractItemModel& model = *view.model();
    QModelIndex index = model.index(0, 0);
    int levels = 0;
    while (model.hasChildren(index)) {
        // Goes down two rows at a time, from an array to its index row and on to the array inside,
        // so a million nested arrays give 999,999 rounds.
        index = model.index(0, 0, model.index(0, 0, index));
        ++levels;
    }
    EXPECT_EQ(levels, kDepth - 1);
    EXPECT_EQ(index.data().toString(), "[]");
    int steps = 0;
    for (QModelIndex up = index; up.parent().isValid(); up = up.parent())
        ++steps;
    // The way up counts single rows, two per nested array, and so checks that parent() undoes each
    // step of the way down.
    EXPECT_EQ(steps, 2 * (kDepth - 1));
    showJsonDocumentInTree(view, nullptr);
}
