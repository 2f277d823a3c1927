// The request body editor in the real window: what a body file puts into it, what typing does to it,
// and the bytes a POST sends from it.
#include "completing_combo.h"
#include "file_contents.h"
#include "file_dialog.h"
#include "picture_control.h"
#include "raw_text_view.h"
#include "scratch_dir.h"
#include "scripted_server.h"
#include "shown_main_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>
#include <functional>

namespace {
using namespace std::string_view_literals;
using BodyEditor = ShownMainForm;

// Goes through the button's own click path with the dialog answered in advance. The chooser stays
// installed after this function returns, so it captures the name by value.
void loadBodyFile(TMainForm& form, const std::filesystem::path& path) {
    const QString name = QString::fromStdString(path.string());
    form.OpenDialog1->setChooser([name](const FileDialog&) { return std::optional<QString>(name); });
    QTest::mouseClick(form.OpenContentBtn, Qt::LeftButton);
}

// POSTs whatever the body editor holds to a loopback server; returns the request as it arrived.
std::string post(TMainForm& form) {
    // The server has to exist before the URL field is filled, because the address comes from it.
    // The status is read straight after the click without a wait of its own, so the click must
    // carry the whole exchange through.
    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    form.RequestMethodCombo->setEditText("POST");
    form.RequestURLEdit->setText(QString::fromStdString(server.url()));
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    // An EXPECT, because an ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(form.statusText(), "The request was successful. 204 No Content");
    return server.received();
}

// The body of a received request, checked against its Content-Length.
std::string_view bodyOf(const std::string& request) {
    // Splits at the first empty line and returns a view into `request`, not a copy. The string
    // must outlive the view: a temporary lasts to the end of the full expression, which is enough
    // inside a single EXPECT_EQ.
    const std::size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        ADD_FAILURE() << "no request head";
        return {};
    }
    const std::string_view body = std::string_view(request).substr(headEnd + 4);
    // The closing CR LF makes the number match in full: for a body of 1 byte, "Content-Length: 1"
    // would otherwise also be found in "Content-Length: 12".
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    EXPECT_NE(request.find(length), std::string::npos) << request.substr(0, headEnd);
    return body;
}

// Text in many scripts: an emoji outside the basic plane, Persian with a ZWNJ, a right-to-left mark, a ZWJ,
// a private-use character, Devanagari and Thai clusters, CJK, a ZWJ family, a flag and a combining accent.
constexpr const char* kScripts = "a\U0001F600b \u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 x\u200Fy "
                                 "\u200D\uE000 \u0915\u094D\u0937\u093F \u0E19\u0E49\u0E33 \u4E2D\u6587 "
                                 "\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 "
                                 "\U0001F3F3\uFE0F\u200D\U0001F308 e\u0301";

// A keystroke that types `text`, as a keyboard layout or an input method delivers it.
void typeText(QWidget* widget, const QString& text) {
    // The key code is 0, so the text alone says what was typed. sendEvent delivers the press
    // before it returns, and no release follows.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}
} // namespace

TEST_F(BodyEditor, BodyFilesShowAndGoOutAsTheFileRulesSay) {
    const struct {
        const char* name;
        // Contents with zero bytes need the sv suffix, since a view made from a plain literal ends
        // at its first zero. Some literals are split because a hex escape swallows every hex digit
        // after it: "\xBF" "ab" in one piece would be read as a single escape.
        std::string_view file;
        // One more than the number of line ends, so "a\nb\n" has 3 lines, the last one empty, and
        // an empty file has 1.
        qint64 lines;
        std::string_view sent;
    } cases[] = {
        // clang-format off
        {"UTF-8 without a mark", "{\"a\": \"\xC3\xA4\"}", 1, "{\"a\": \"\xC3\xA4\"}"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBF" "ab", 1, "ab"},
        {"UTF-16 LE with mark", "\xFF\xFE" "a\0\n\0\xE4\0"sv, 2, "a\r\n\xC3\xA4"},
        {"UTF-16 BE with mark", "\xFE\xFF" "\0a\0\r\0\xE4"sv, 2, "a\r\n\xC3\xA4"},
        {"UTF-16 without its mark stops at the first zero", "a\0b\0"sv, 1, "a"},
        {"UTF-16 of odd length", "\xFF\xFE" "a\0b"sv, 1, "a"},
        {"invalid UTF-8 bytes each one question mark", "a\xFF" "b\xE2\x82" "c", 1, "a?b??c"},
        {"LF lines, the final one kept", "a\nb\n", 3, "a\r\nb\r\n"},
        {"CR lines", "a\rb\r", 3, "a\r\nb\r\n"},
        {"CR LF lines", "a\r\nb", 2, "a\r\nb"},
        {"LF CR is two line ends", "a\n\rb", 3, "a\r\n\r\nb"},
        {"line and paragraph separators are characters",
         "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", 1, "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c"},
        {"binary stops at its first zero", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, 3, "?PNG\r\n\x1A\r\n"},
        {"empty file", "", 1, ""},
        // clang-format on
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same path, so a load has to read the file again even though its
        // name has not changed.
        writeFileBytes(dir / "body", c.file);
        // Text already in the editor shows whether loading replaces it: anything left over would
        // turn up in the sent bytes.
        form.ContentMemo->insertText("old text");
        loadBodyFile(form, dir / "body");
        EXPECT_EQ(form.ContentMemo->document().lineCount(), c.lines);
        EXPECT_EQ(form.ContentMemo->caretPosition(), 0);
        EXPECT_EQ(bodyOf(post(form)), c.sent);
    }
}

TEST_F(BodyEditor, TypedTextGoesOutByteForByte) {
    RawTextView* editor = form.ContentMemo;
    const auto keys = [editor](std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers = {}) {
        for (Qt::Key key : keys)
            QTest::keyClick(editor, key, modifiers);
    };
    // The whole string arrives in one key event, unlike with typeEach. The undo case can therefore
    // expect a single Ctrl+Z to take back all of "abc".
    const auto type = [editor](const char* utf8) { typeText(editor, QString::fromUtf8(utf8)); };
    // One key press a character, as a keyboard layout types them (a surrogate pair is one character).
    const auto typeEach = [editor](const char* utf8) {
        const QString text = QString::fromUtf8(utf8);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            typeText(editor, text.mid(i, length));
            // Steps over the second half of a pair, and the loop's own increment does the rest. In
            // "a\U0001F600b", 4 UTF-16 units long, the events start at units 0, 1 and 3.
            i += length - 1;
        }
    };
    const auto paste = [editor](const char* utf8) {
        QApplication::clipboard()->setText(QString::fromUtf8(utf8));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    };
    const struct {
        const char* name;
        // The lambdas only describe the edits; they run in the loop below, after the editor has
        // been emptied for their case.
        std::function<void()> edit;
        std::string_view sent;
    } cases[] = {
        // clang-format off
        {"lines joined by CR LF, the last without a line end",
         [&] { type("line 1"); keys({Qt::Key_Return}); type("line 2"); }, "line 1\r\nline 2"},
        {"Enter at the end sends a final CR LF", [&] { type("a"); keys({Qt::Key_Return}); }, "a\r\n"},
        {"line and paragraph separators as their UTF-8 bytes",
         [&] { type("a\u2028b\u2029c"); }, "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c"},
        {"pasted noncharacters and a no-break space as they are",
         [&] { paste("\uFDD0\uFDD1\u00A0"); }, "\xEF\xB7\x90\xEF\xB7\x91\xC2\xA0"},
        {"pasted lone CR and lone LF become CR LF", [&] { paste("x\ry\nz"); }, "x\r\ny\r\nz"},
        {"Backspace takes a CR LF as one",
         [&] { type("ab"); keys({Qt::Key_Return, Qt::Key_Backspace}); type("c"); }, "abc"},
        {"typing in the middle", [&] { type("ac"); keys({Qt::Key_Left}); type("\xC3\xA9"); }, "a\xC3\xA9" "c"},
        {"Delete of a whole character", [&] { type("\xC3\xA9x"); keys({Qt::Key_Home, Qt::Key_Delete}); }, "x"},
        {"select all and type",
         [&] { type("old"); keys({Qt::Key_A}, Qt::ControlModifier); type("new"); }, "new"},
        {"every script typed key by key: emoji, ZWNJ, ZWJ, direction marks, private use, clusters",
         [&] { typeEach(kScripts); }, kScripts},
        {"every script pasted", [&] { paste(kScripts); }, kScripts},
        {"undo of the typing empties it", [&] { type("abc"); keys({Qt::Key_Z}, Qt::ControlModifier); }, ""},
        {"redo brings it back",
         [&] { type("abc"); keys({Qt::Key_Z}, Qt::ControlModifier); keys({Qt::Key_Z}, Qt::ControlModifier | Qt::ShiftModifier); },
         "abc"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(form.NewRequestBtn, Qt::LeftButton);
        // Stops the test here, because text left from the case before would spoil the bytes of
        // each one after it.
        ASSERT_TRUE(editor->isEmpty());
        editor->setFocus();
        c.edit();
        EXPECT_EQ(bodyOf(post(form)), c.sent);
    }
}

TEST_F(BodyEditor, AHundredMegabyteBodyFileGoesOutWhole) {
    // Short lines with LF ends (each goes out as CR LF), a separator that stays, and a final line end.
    const std::string line = "{\"id\": 1234, \"name\": \"a\u2028b\"},\n";
    // Swaps the LF for CR LF. The separator takes three bytes in UTF-8, so a line is 31 bytes in
    // the file and 32 when sent; 3382503 lines make a body of 108240096 bytes.
    const std::string sentLine = line.substr(0, line.size() - 1) + "\r\n";
    const std::size_t lines = (100u << 20) / line.size();
    ScratchDir dir;
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before the
        // form opens it.
        std::ofstream file(dir / "big.json", std::ios::binary);
        for (std::size_t i = 0; i < lines; ++i)
            file.write(line.data(), std::streamsize(line.size()));
    }
    // The expected digest is fed line by line, so no second copy of the body is built, and a
    // mismatch prints two short digests instead of the bodies.
    QCryptographicHash expected(QCryptographicHash::Sha256);
    for (std::size_t i = 0; i < lines; ++i)
        expected.addData(QByteArrayView(sentLine));

    loadBodyFile(form, dir / "big.json");
    // The final line end opens one more, empty line. The separator inside each line must not count
    // as a line end, or the number would be about twice as high.
    EXPECT_EQ(form.ContentMemo->document().lineCount(), qint64(lines) + 1);
    // Kept in a variable because `body` points into it and is used in several statements.
    const std::string request = post(form);
    const std::string_view body = bodyOf(request);
    EXPECT_EQ(body.size(), lines * sentLine.size());
    EXPECT_EQ(QCryptographicHash::hash(QByteArrayView(body), QCryptographicHash::Sha256).toHex(),
              expected.result().toHex());
}

TEST_F(BodyEditor, ShowsLineSeparatorsInsideTheirRow) {
    form.RequestPageControl->setCurrentWidget(form.ContentTab);
    typeText(form.ContentMemo, QString::fromUtf8("a\u2028b\u2029c"));
    // Positions count UTF-8 bytes: "a" is at 0, the first separator fills 1 to 3, "b" is at 4, the
    // second separator fills 5 to 7 and "c" is at 8.
    const QRect separator = form.ContentMemo->characterRect(1);
    const QRect after = form.ContentMemo->characterRect(4);
    EXPECT_EQ(after.top(), separator.top());
    EXPECT_GT(after.left(), separator.left());
    EXPECT_GT(form.ContentMemo->characterRect(8).left(), after.left());
}
