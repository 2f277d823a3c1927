#include "byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The first byte of the set, one byte at a time.
const char* firstByLoop(const char* from, const char* to, const byteScan::ByteSet& set) {
    while (from < to && !set.contains(static_cast<unsigned char>(*from)))
        ++from;
    return from;
}

} // namespace

// Every stretch of a text the sets' edges are strewn over is scanned as a plain loop scans it: where
// the first hit falls in, or after, the 16-byte steps, and when there is none.
TEST(ByteScan, FindsTheFirstByteOfItsSetAsABytewiseLoopDoes) {
    const struct {
        const char* name;
        byteScan::ByteSet set;
    } sets[] = {
        {"line ends", {.listed = {'\n', '\r'}, .listedCount = 2}},
        {"a single-quoted string's end", {.listed = {'\'', '\\'}, .listedCount = 2}},
        {"what JSON text escapes", {.listed = {'"', '\\'}, .listedCount = 2, .below = 0x20}},
        {"NUL or not ASCII", {.below = 1, .nonAscii = true}},
        {"CR or not ASCII", {.listed = {'\r'}, .listedCount = 1, .nonAscii = true}},
    };
    // The bytes at the sets' edges, rare among plain letters so that runs between hits are long and short.
    const std::string edges = std::string("\n\r'\"\\\x1f\x20\x7f\x80\xff", 10) + std::string(1, '\0');
    std::mt19937 random(20261218);
    std::string text(300, 'a');
    for (char& byte : text) {
        const auto roll = random() % 40;
        byte = roll < edges.size() ? edges[roll] : char('a' + roll % 26);
    }
    for (const auto& s : sets) {
        SCOPED_TRACE(s.name);
        for (std::size_t from = 0; from < 40; ++from) {
            for (std::size_t to = from; to <= text.size(); ++to) {
                const char* begin = text.data() + from;
                const char* end = text.data() + to;
                ASSERT_EQ(byteScan::findFirst(begin, end, s.set), firstByLoop(begin, end, s.set))
                    << "from " << from << " to " << to;
            }
        }
        const std::string plain(100, 'x');
        EXPECT_EQ(byteScan::findFirst(plain.data(), plain.data() + plain.size(), s.set),
                  plain.data() + plain.size());
    }
}

// The set's own rule, byte by byte, at the edges of its ranges.
TEST(ByteScan, ASetHoldsItsListedBytesThoseBelowItsBoundAndNonAsciiWhenAsked) {
    const byteScan::ByteSet escaped{.listed = {'"', '\\'}, .listedCount = 2, .below = 0x20};
    const byteScan::ByteSet nonAscii{.nonAscii = true};
    const struct {
        unsigned char byte;
        bool escaped;
        bool nonAscii;
    } cases[] = {
        {0x00, true, false}, {0x1f, true, false},  {0x20, false, false}, {'"', true, false},
        {'\\', true, false}, {0x7f, false, false}, {0x80, false, true},  {0xff, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(escaped.contains(c.byte), c.escaped);
        EXPECT_EQ(nonAscii.contains(c.byte), c.nonAscii);
    }
}
