/*
 * Checks that a body file is read as UTF-8 with its line ends kept. A byte order mark selects
 * UTF-16 or is dropped, bad UTF-8 bytes each become a question mark, and a zero character ends the
 * text. Small samples go through bodyFileText in memory; whole files go through readBodyFile,
 * among them a 64 MB one built side by side with its expected text. Unreadable paths must raise an
 * error that names them.
 */
#include "files/body_file.h"

#include "base/errors.h"
#include "file_contents.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {
QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TEST(BodyFile, DecodesByMarkAndKeepsTheLineEnds) {
    using namespace std::string_view_literals;
    // clang-format off
    const struct {
        const char* name;
        std::string_view file;
        // Expected result in UTF-8, whatever the file's encoding: the UTF-16 LE bytes 61 00 E4 00
        // become 61 C3 A4. In bad UTF-8 one question mark stands for each byte, so E2 82 gives
        // two.
        std::string_view text;
    } cases[] = {
        {"no mark is UTF-8", "a\xC3\xA4", "a\xC3\xA4"},
        {"UTF-8 mark is dropped", "\xEF\xBB\xBF" "ab", "ab"},
        {"UTF-16 LE with mark", "\xFF\xFE" "a\0\xE4\0"sv, "a\xC3\xA4"},
        {"UTF-16 BE with mark", "\xFE\xFF" "\0a\0\xE4"sv, "a\xC3\xA4"},
        {"UTF-16 with a zero character stops there", "\xFF\xFE" "a\0\0\0b\0"sv, "a"},
        {"UTF-16 of odd length loses the odd byte", "\xFF\xFE" "a\0b"sv, "a"},
        {"UTF-16 without its mark stops at the first zero", "a\0b\0"sv, "a"},
        {"invalid UTF-8 bytes show as question marks", "a\xFF" "b\xE2\x82" "c", "a?b??c"},
        {"overlong form is invalid", "\xC0\xAF", "??"},
        {"encoded surrogate is invalid", "\xED\xA0\x80", "???"},
        {"incomplete sequence at the very end", "abc\xE2\x82", "abc??"},
        {"invalid byte inside a long ASCII run", "0123456789\x80" "abcdefghij", "0123456789?abcdefghij"},
        {"zero inside a long ASCII run ends the text", "0123456789\0" "abcdefghij"sv, "0123456789"},
        {"line separators are characters", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\xE2\x80\xA8" "b\xE2\x80\xA9"},
        {"line ends stay as they are", "a\nb\rc\r\nd\n\r", "a\nb\rc\r\nd\n\r"},
        {"binary stops at its first zero", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "?PNG\r\n\x1A\n"},
        {"empty file", "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyFileText(bytes(c.file)), bytes(c.text));
    }
}

TEST(BodyFile, ReadsARealFileWhole) {
    ScratchDir dir;
    writeFileBytes(dir / "body.txt", "\xEF\xBB\xBF{\r\n  \"a\": 1\r\n}");
    EXPECT_EQ(readBodyFile(QString::fromStdString((dir / "body.txt").string())), "{\r\n  \"a\": 1\r\n}");
    // Big enough for a buffer with a mapping of its own.
    std::string big(40 << 20, 'x');
    big.back() = '\n';
    writeFileBytes(dir / "big.txt", big);
    const QByteArray read = readBodyFile(QString::fromStdString((dir / "big.txt").string()));
    EXPECT_EQ(read.size(), qsizetype(big.size()));
    // Compared inside EXPECT_TRUE, so a mismatch does not print 40 MB.
    EXPECT_TRUE(read == QByteArrayView(big));
}

TEST(BodyFile, BigFileIsMendedAsOneScanWouldMendIt) {
    // 64 MB, so that the file is read and mended in parts. Every unit is followed by an ASCII byte, so
    // its mending does not depend on its neighbours; each 16 MB mark falls inside a long run of stray
    // continuation bytes or inside a four-byte character.
    // clang-format off
    const struct {
        std::string_view file;
        std::string_view text;
    } units[] = {
        {"plain ascii text ", "plain ascii text "},
        {"\xC3\xA4", "\xC3\xA4"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xFF", "?"},
        {"\xE2\x82", "??"},
        {"\x80\x80\x80", "???"},
    };
    // clang-format on
    const std::string strayRun(5000, '\x80');
    constexpr std::size_t kSize = std::size_t{64} << 20;
    std::string file;
    std::string text;
    file.reserve(kSize);
    text.reserve(kSize);
    // Keeps both strings in step. In the units here a bad byte maps to one question mark, so file
    // and text have equal lengths and an offset in one fits the other; the zero placed near the
    // end relies on this.
    const auto add = [&](std::string_view from, std::string_view to) {
        file.append(from).append("a");
        text.append(to).append("a");
    };
    for (const auto& unit : units)
        add(unit.file, unit.text);
    // One round of the seven units is 39 bytes; ten doublings make 1024 rounds, 39,936 bytes.
    for (int doubling = 0; doubling < 10; ++doubling) {
        file += file;
        text += text;
    }
    const std::string fileUnits = file;
    const std::string textUnits = text;
    for (std::size_t mark = 1; file.size() + fileUnits.size() < kSize;) {
        const std::size_t nextMark = mark * (kSize / 4);
        // True on the last pass before a mark. The pass before left at least 6000 bytes up to it,
        // so the subtraction for the padding cannot wrap below zero. Mark 4 would be the end of
        // the file and gets no run.
        if (mark < 4 && file.size() + fileUnits.size() + 6000 > nextMark) {
            // Padding up to where the character or the run is to start.
            const std::string padding(nextMark - file.size() - (mark == 2 ? 2 : 2501), 'b');
            // add puts an a after the padding. The run therefore starts 2500 bytes before the mark
            // and its 5000 bytes lie half on each side; at mark 2 the character starts one byte
            // before, with three bytes after.
            add(padding, padding);
            if (mark == 2)
                add("\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80");
            else
                add(strayRun, std::string(strayRun.size(), '?'));
            ++mark;
        }
        file.append(fileUnits);
        text.append(textUnits);
    }
    // Fills what is left, at most one block of units; the minus one leaves room for the a that add
    // appends.
    add(std::string(kSize - file.size() - 1, 'c'), std::string(kSize - file.size() - 1, 'c'));
    ASSERT_EQ(file.size(), kSize);

    ScratchDir dir;
    const auto path = dir / "big.txt";
    writeFileBytes(path, file);
    EXPECT_TRUE(readBodyFile(QString::fromStdString(path.string())) == QByteArrayView(text));
    // A zero in a later part still ends the text there.
    const std::size_t zero = file.find('a', kSize / 4 * 3 + 12345);
    file[zero] = '\0';
    writeFileBytes(path, file);
    EXPECT_TRUE(readBodyFile(QString::fromStdString(path.string())) ==
                QByteArrayView(text).first(qsizetype(zero)));
}

TEST(BodyFile, UnreadableFileFailsWithItsName) {
    ScratchDir dir;
    // The second path is a directory, which exists but must fail like a missing file.
    for (const auto& path : {dir / "missing.txt", dir.path()}) {
        const QString name = QString::fromStdString(path.string());
        SCOPED_TRACE(path.string());
        try {
            readBodyFile(name);
            FAIL() << "no failure";
        } catch (const QuovixError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::EFOpenError);
            EXPECT_EQ(error.message(), "Unable to open file \"" + path.string() + "\"");
        }
    }
}
