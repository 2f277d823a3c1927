// The raw view's line-end index counted while a body arrives, read by read, against a count over
// the whole body.
#include "line_end_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line ends before each position, and where each line end is, as the index answers them.
std::string answers(const LineEndIndex& index, const std::string& text) {
    const auto size = qint64(text.size());
    std::string result;
    for (qint64 pos = 0; pos <= size; ++pos)
        result += std::to_string(index.lineEndsBefore(text.data(), size, pos)) + ",";
    const qint64 lineEnds = index.lineEndsBefore(text.data(), size, size);
    for (qint64 rank = 1; rank <= lineEnds; ++rank)
        result += std::to_string(index.positionAfterLineEnd(text.data(), size, rank)) + ";";
    return result;
}

// Counted one character at a time, the way the view's widget would.
std::string naiveAnswers(const std::string& text) {
    std::string result;
    qint64 count = 0;
    std::string positions;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        result += std::to_string(count) + ",";
        if (pos == text.size()) break;
        const bool lineEnd =
            text[pos] == '\n' || (text[pos] == '\r' && (pos + 1 == text.size() || text[pos + 1] != '\n'));
        if (lineEnd) {
            ++count;
            positions += std::to_string(pos + 1) + ";";
        }
    }
    return result + positions;
}

} // namespace

TEST(LineEndIndex, CountedReadByReadItAnswersAsCountedAtOnce) {
    // Line ends of every kind, with a CR LF pair and a lone CR on each side of the 1 KB block edges.
    std::string text;
    for (int block = 1; block <= 3; ++block) {
        text.resize(std::size_t(block) * 1024 - 1 - (block == 2 ? 1 : 0), 'x');
        text += block == 1 ? "\r\n" : block == 2 ? "\r\r" : "\ra";
        text += "line\nline\r\n\n";
    }
    text += "\r";
    const std::string expected = naiveAnswers(text);
    LineEndIndex atOnce;
    atOnce.extend(text.data(), qint64(text.size()));
    EXPECT_EQ(answers(atOnce, text), expected);
    for (const std::size_t read : {1, 7, 1023, 1024, 1025}) {
        SCOPED_TRACE(read);
        LineEndIndex readByRead;
        for (std::size_t size = 0; size < text.size();) {
            size = std::min(size + read, text.size());
            readByRead.extend(text.data(), qint64(size));
        }
        EXPECT_EQ(answers(readByRead, text), expected);
    }
}
