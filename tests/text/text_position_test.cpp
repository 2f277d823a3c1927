/*
 * Checks the line and position computed for byte offsets in small texts, including offsets on a
 * line end and at the text's size, and then the point reported for the end of a text.
 */
#include "text_position.h"

#include <gtest/gtest.h>

TEST(TextPosition, CountsLineEndsUpToTheOneEndingTheLine) {
    const struct {
        const char* name;
        std::string_view text;
        std::size_t offset;
        std::size_t line;
        std::size_t position;
    } cases[] = {
        {"a text without line ends is line 0", "abc", 2, 0, 2},
        {"a line with a line end has its own number", "ab\ncd\n", 4, 2, 1},
        {"the last line without a line end has the number before it", "ab\ncd", 4, 1, 1},
        {"a line end belongs to the line it ends", "ab\ncd", 2, 1, 2},
        {"CR LF is one line end", "a\r\nb\r\n", 3, 2, 0},
        {"the LF of CR LF belongs to its line", "a\r\nb", 2, 1, 2},
        {"lone CR ends a line", "a\rb\rc", 4, 2, 0},
        {"LF CR is two line ends", "a\n\rb", 3, 2, 0},
        {"the end of a text with a final line end", "a\n", 2, 1, 0},
        {"the end of a text without one", "a\nbc", 4, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextPosition where = textPositionAt(c.text, c.offset);
        EXPECT_EQ(where.line, c.line);
        EXPECT_EQ(where.position, c.position);
    }
}

TEST(TextPosition, TheEndOfTheTextIsPositionZeroAfterEveryLineEnd) {
    EXPECT_EQ(textEndPosition("").line, 0u);
    EXPECT_EQ(textEndPosition("[1,").line, 0u);
    // CR LF, lone CR and LF make three line ends; the two blanks after the last one do not move
    // the position from 0.
    EXPECT_EQ(textEndPosition("[\r\n1,\r2\n  ").line, 3u);
    EXPECT_EQ(textEndPosition("[\r\n1,\r2\n  ").position, 0u);
}
