// A body can nest as deep as its length allows; nothing may recurse once per level.
#include "base/errors.h"
#include "json/json_document.h"
#include "json/json_parser.h"
#include "json/json_text.h"
#include "json/json_tree_walk.h"

#include <gtest/gtest.h>

namespace {

// Deep enough that one call frame per level in parsing, walking, writing or freeing the tree would
// exhaust a usual thread stack.
constexpr std::size_t kDepth = 1'000'000;

// Puts the opening text in kDepth times, the inner text once and the closing text kDepth times; an
// empty close leaves each level open.
QByteArray nested(std::string_view open, std::string_view inner, std::string_view close) {
    QByteArray body;
    body.reserve(qsizetype(kDepth * (open.size() + close.size()) + inner.size()));
    for (std::size_t i = 0; i < kDepth; ++i)
        body.append(open.data(), qsizetype(open.size()));
    body.append(inner.data(), qsizetype(inner.size()));
    for (std::size_t i = 0; i < kDepth; ++i)
        body.append(close.data(), qsizetype(close.size()));
    return body;
}

} // namespace

TEST(JsonNesting, AMillionLevelsGiveTheirTree) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
        SCOPED_TRACE(open);
        const QByteArray body = nested(open, "1", close);
        const auto document = parseJsonDocument(body);
        ASSERT_TRUE(document);

        std::size_t nodes = 0, deepest = 0;
        std::string deepestLabel;
        // The label limit of 16 keeps the walk linear: an outer level's whole label runs to
        // megabytes, and there are a million levels.
        walkJsonTree(
            *document,
            [&](std::size_t depth, std::string_view label) {
                ++nodes;
                if (depth >= deepest) {
                    deepest = depth;
                    deepestLabel = label;
                }
            },
            16);
        // Each level is a value node with a member node below it, and the innermost value adds
        // one: [[1]] gives 5 nodes, the deepest at depth 4.
        EXPECT_EQ(nodes, 2 * kDepth + 1);
        EXPECT_EQ(deepest, 2 * kDepth);
        EXPECT_EQ(deepestLabel, "1");

        std::string whole;
        appendJsonText(document->root(), whole);
        EXPECT_EQ(whole.size(), std::string_view(open).size() == 1
                                    ? body.size()
                                    : body.size() + 4 * kDepth); // "{ " ... " : " ... " }"
    }
}

TEST(JsonNesting, AMillionUnclosedLevelsGiveAMessage) {
    const QByteArray body = nested("[", "", "");
    try {
        parseJsonDocument(body);
        FAIL() << "no failure";
    } catch (const QuovixError& error) {
        // The end of the text reports Pos 0, however many bytes stand before it on the line.
        EXPECT_EQ(error.message(), "Error at line 0, Pos 0:Unexpected EOF encountered.");
    }
}
