/*
 * Runs forEachLine over a table of small texts, gathers the lines passed to the callback, and
 * compares their number, order and bytes with the expected list.
 */
#include "text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextLines, CutsAtEveryLineEndWithoutATrailingEmptyLine) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty text has no lines", "", {}},
        {"no line break is one line", "abc", {"abc"}},
        {"mixed CR LF, LF and lone CR", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"final break adds no empty line", "a\r\n", {"a"}},
        {"a lone break is one empty line", "\n", {""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"empty lines in the middle stay", "a\r\n\r\nb", {"a", "", "b"}},
        {"NUL is an ordinary byte", std::string("a\0b", 3), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // The callback gets a view, so the line is copied by its length; a NUL inside it is kept
        // and takes part in the comparison.
        forEachLine(c.text, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines);
    }
}
