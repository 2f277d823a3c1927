/*
 * Checks what the main form shows when text is handed to it directly, without a request: the
 * status line keeps a message until the next replaces it, and the raw view cuts a body into lines,
 * starts with the caret at the top and accepts typing.
 */
#include "shown_main_form.h"

#include "picture_control.h"
#include "raw_text_view.h"

#include <QPushButton>
#include <QStatusBar>

using MainFormViews = ShownMainForm;

TEST_F(MainFormViews, StatusLineHoldsOneTextUntilReplaced) {
    form.setStatusText("Sending GET Request to http://127.0.0.1/ ...");
    EXPECT_EQ(form.statusText(), "Sending GET Request to http://127.0.0.1/ ...");
    form.setStatusText("The request was successful.");
    EXPECT_EQ(form.statusText(), "The request was successful.");
    // Hovering other controls leaves the message alone.
    QTest::mouseMove(form.SendRequestBtn);
    // In Qt a control's status tip can overwrite the message on hover, so the text is read again
    // afterwards.
    QTest::mouseMove(form.EmailImage);
    EXPECT_EQ(form.statusText(), "The request was successful.");
}

TEST_F(MainFormViews, RawBodyShowsAsLinesWithTheCaretAtTheStart) {
    const struct {
        const char* name;
        QByteArray body;
        QByteArray text; // lines joined by CR LF
    } cases[] = {
        {"CR LF, lone CR and lone LF each end a line", "a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd"},
        {"a final line break adds no empty line", "abc\r\n", "abc"},
        {"empty lines inside stay", "a\n\nb", "a\r\n\r\nb"},
        {"empty body shows nothing", "", ""},
        {"UTF-8 taken as is", "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.clearResponseViews();
        form.showRawBody(c.body);
        EXPECT_EQ(form.RawResponseMemo->text(), c.text);
        EXPECT_EQ(form.RawResponseMemo->caretPosition(), 0);
    }
}

TEST_F(MainFormViews, RawViewKeepsTheUsersEdits) {
    form.showRawBody("abc");
    form.RawResponseMemo->setFocus();
    // The caret still stands at 0 after showRawBody, so the x lands before abc.
    QTest::keyClicks(form.RawResponseMemo, "x");
    EXPECT_EQ(form.RawResponseMemo->text(), "xabc");
}
