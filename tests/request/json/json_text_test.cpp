#include "json/json_document.h"
#include "json/json_parser.h"
#include "json/json_text.h"
#include "json/json_tree_node.h"

#include <gtest/gtest.h>

// A label cut for drawing is the start of the whole label, however the cut falls; measuring it
// and writing it into memory of that size give the same.
TEST(JsonText, ALimitedTextIsThePrefixOfTheWholeText) {
    const auto document = parseJsonDocument(
        R"({"name":"Ann \"A\"\n","tags":["a",[],{}],"n":-12,"d":0.5,"t":true,"z":null,"e":{"k":"v"}})");
    ASSERT_TRUE(document);
    const std::string whole = valueNodeLabel(document->root());
    for (std::size_t limit = 0; limit <= whole.size() + 1; ++limit) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(valueNodeLabel(document->root(), limit), whole.substr(0, limit));
        const std::size_t length = valueNodeLabelLength(document->root(), limit);
        EXPECT_EQ(length, std::min(limit, whole.size()));
        std::string written(length, '?');
        writeValueNodeLabel(document->root(), written.data(), length);
        EXPECT_EQ(written, whole.substr(0, limit));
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

// Strings are searched for bytes to escape eight at a time: every byte at every place of a word.
TEST(JsonText, EscapesEveryByteThatNeedsItWhereverItStands) {
    const struct {
        std::string byte;
        std::string shown;
    } cases[] = {
        {"\x01", "\\u0001"}, {"\x1F", "\\u001F"}, {"\n", "\\n"},    {"\"", "\\\""},
        {"\\", "\\\\"},      {" ", " "},          {"\x7F", "\x7F"}, {"\xC3\xA9", "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        for (std::size_t at = 0; at < 18; ++at) {
            SCOPED_TRACE(c.shown + " at " + std::to_string(at));
            std::string body = "[\"" + std::string(at, 'a');
            body += c.byte == "\"" || c.byte == "\\" ? "\\" + c.byte : c.byte;
            body += std::string(20 - at, 'b') + "\"]";
            const auto document = parseJsonDocument(QByteArray::fromStdString(body));
            ASSERT_TRUE(document);
            const std::string expected =
                "[\"" + std::string(at, 'a') + c.shown + std::string(20 - at, 'b') + "\"]";
            EXPECT_EQ(valueNodeLabel(document->root()), expected);
            EXPECT_EQ(valueNodeLabelLength(document->root()), expected.size());
        }
    }
}
