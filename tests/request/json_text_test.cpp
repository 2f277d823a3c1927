#include "json_document.h"
#include "json_parser.h"
#include "json_text.h"
#include "json_tree_node.h"

#include <gtest/gtest.h>

// A label cut for drawing is the start of the whole label, however the cut falls.
TEST(JsonText, ALimitedTextIsThePrefixOfTheWholeText) {
    const auto document = parseJsonDocument(
        R"({"name":"Ann \"A\"\n","tags":["a",[],{}],"n":-12,"d":0.5,"t":true,"z":null,"e":{"k":"v"}})");
    ASSERT_TRUE(document);
    const std::string whole = valueNodeLabel(document->root());
    for (std::size_t limit = 0; limit <= whole.size() + 1; ++limit) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(valueNodeLabel(document->root(), limit), whole.substr(0, limit));
    }
    const std::string string = valueNodeLabel(document->root().memberValue(0), 3);
    EXPECT_EQ(string, "Ann");
}

TEST(JsonText, MemberNodesShowIndexOrKey) {
    const auto document = parseJsonDocument(R"([{"k":1}, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11])");
    ASSERT_TRUE(document);
    EXPECT_EQ(memberNodeLabel(document->root(), 10), "10");
    EXPECT_EQ(memberNodeLabel(document->root().memberValue(0), 0), "k");
}
