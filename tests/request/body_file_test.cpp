/*
 * Checks how the bytes of a body file become text: a byte order mark picks the encoding and is
 * dropped, bad UTF-8 turns into question marks, and CR and CR LF both become LF.
 * decodeBodyFileText is tested on bytes in memory, readBodyFile on files in a scratch directory. A
 * file that cannot be opened must raise a QuovixError that names it.
 */
#include "body_file.h"

#include "errors.h"
#include "file_contents.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>


namespace {
// Takes the length from the view, so zero bytes inside UTF-16 samples survive.
QByteArray bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

TEST(BodyFile, DecodesByMarkAndNormalisesLineBreaks) {
    using namespace std::string_view_literals;
    const struct {
        const char* name;
        // Samples with zero bytes need the sv suffix; a plain literal would end at its first zero.
        std::string_view file;
        QString text;
    } cases[] = {
        {"no mark is UTF-8", "a\xC3\xA4", QString::fromUtf8("aä")},
        {"UTF-8 mark is dropped", "\xEF\xBB\xBF" "ab", "ab"},
        {"UTF-16 LE with mark", "\xFF\xFE" "a\0\xE4\0"sv, QString::fromUtf8("aä")},
        {"UTF-16 BE with mark", "\xFE\xFF" "\0a\0\xE4"sv, QString::fromUtf8("aä")},
        {"UTF-16 without its mark stops at the first zero", "a\0b\0"sv, "a"},
        {"invalid UTF-8 bytes show as question marks", "a\xFF" "b\xE2\x82" "c", "a?b??c"},
        {"overlong form is invalid", "\xC0\xAF", "??"},
        {"encoded surrogate is invalid", "\xED\xA0\x80", "???"},
        {"LF-only lines", "a\nb\n", "a\nb\n"},
        {"CR-only lines", "a\rb\r", "a\nb\n"},
        {"CR LF is one break", "a\r\nb", "a\nb"},
        {"LF CR is two breaks", "a\n\rb", "a\n\nb"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeBodyFileText(bytes(c.file)), c.text);
    }
}

TEST(BodyFile, ReadsARealFile) {
    ScratchDir dir;
    writeFileBytes(dir / "body.txt", "\xEF\xBB\xBF{\r\n  \"a\": 1\r\n}");
    EXPECT_EQ(readBodyFile(QString::fromStdString((dir / "body.txt").string())), "{\n  \"a\": 1\n}");
}

TEST(BodyFile, UnreadableFileFailsWithItsName) {
    ScratchDir dir;
    // A directory exists but cannot be read as a file, and has to fail with the same message as a
    // missing one.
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
