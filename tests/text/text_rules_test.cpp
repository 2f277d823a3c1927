// The small text rules that the core and the views share.
#include "line_ends.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Several rows sit on either side of a limit for the second byte: after E0 it must be at least A0,
// after ED at most 9F, after F0 at least 90, after F4 at most 8F.
TEST(Utf8, AcceptsExactlyTheWellFormedSequences) {
    using namespace std::string_view_literals;
    // clang-format off
    const struct {
        const char* name;
        // The NUL row needs the sv suffix: a plain "\0" would convert to an empty view, and the
        // expected length would be 0.
        std::string_view bytes;
        int length;
    } cases[] = {
        {"ASCII, NUL included", "\0"sv, 1},
        {"lowest two-byte lead", "\xC2\x80", 2},
        {"overlong two-byte leads", "\xC1\xBF", 0},
        {"three bytes after E0 from A0 on", "\xE0\xA0\x80", 3},
        {"overlong three bytes", "\xE0\x9F\xBF", 0},
        {"last before the surrogates", "\xED\x9F\xBF", 3},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"four bytes after F0 from 90 on", "\xF0\x90\x80\x80", 4},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead F5", "\xF5\x80\x80\x80", 0},
        {"a continuation byte alone", "\x80", 0},
        {"third byte not a continuation", "\xE2\x82" "A", 0},
        {"cut short by the end", "\xE2\x82", 0},
        {"nothing to read", "", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size passed in limits what may be read: lead E2 asks for three bytes, so "\xE2\x82"
        // with two available gives 0.
        EXPECT_EQ(utf8::wellFormedLength(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                         std::ptrdiff_t(c.bytes.size())),
                  c.length);
    }
}

TEST(LineEnds, CrLfIsOneLineEndAndLoneCrOrLfEachAnother) {
    // clang-format off
    const struct {
        const char* name;
        std::string_view text;
        int fromStart; // the line end starting at the first byte
        int atEnd;     // the line end the text ends with
    } cases[] = {
        {"CR LF", "\r\n", 2, 2},
        {"lone CR", "\rx\r", 1, 1},
        {"lone LF", "\nx\n", 1, 1},
        {"LF CR is two line ends", "\n\r", 1, 1},
        {"no line end", "ab", 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // lineEndLengthAt reads text[0] without a check, so each row must hold at least one byte.
        EXPECT_EQ(lineEndLengthAt(c.text, 0), c.fromStart);
        // The last byte decides, and only an LF looks back: "\n\r" ends in a CR and gives 1,
        // "\r\n" gives 2.
        EXPECT_EQ(finalLineEndLength(c.text), c.atEnd);
    }
    EXPECT_EQ(finalLineEndLength(""), 0);
}

} // namespace
