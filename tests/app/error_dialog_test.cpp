/*
 * Checks the text, buttons and effects of the application's modal error box, and of the plain
 * message box beside it. A ModalBoxAnswer is set up first with the reaction to play on the box;
 * the code that opens the box runs next, and the recorded title, text and buttons are read from
 * seen() afterwards. Failures arrive by three routes: thrown inside runHandler, thrown from a
 * timer during event dispatch, or passed straight to showErrorDialog. The tests over a window
 * share the ShownMainForm fixture, whose form has to stay usable after a failure.
 */
#include "error_dialog.h"

#include "base/errors.h"
#include "message_box.h"
#include "modal_box_answer.h"
#include "shown_main_form.h"

#include "check_list.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {
// Starts with a blank line of its own, so an empty message yields a text that begins with two line
// breaks and has no full stop.
const QString kButtonLines =
    "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

// The message carries markup on purpose: the box has to show the tags literally, which the text
// and format checks below rely on.
void throwParseFailure() {
    throw QuovixError(ErrorKind::EJSONParser, "Unexpected <b>character</b>");
}
} // namespace

TEST(ErrorDialog, TextAddsAFullStopAndTheButtonLines) {
    const struct {
        const char* name;
        QString message;
        QString text;
    } cases[] = {
        {"message gets a full stop", "Stream write error", "Stream write error." + kButtonLines},
        {"a full stop is not doubled", "Done.", "Done." + kButtonLines},
        {"an empty message stays empty", "", kButtonLines},
        {"a trailing blank is kept before the full stop", "x ", "x ." + kButtonLines},
        {"other punctuation still gets one", "Really?", "Really?." + kButtonLines},
        {"non-ASCII", "Datei \"ä\" fehlt", "Datei \"ä\" fehlt." + kButtonLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composeErrorText(c.message), c.text);
    }
}

using ErrorDialogOverWindow = ShownMainForm;

TEST_F(ErrorDialogOverWindow, ShowsTheFailureAndOkKeepsTheWindowWorking) {
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> answer;
    } ways[] = {
        {"OK button", [](QMessageBox* box) { clickButton(box, "OK"); }},
        {"Escape key", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"closing the dialog", [](QMessageBox* box) { box->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The answer must exist before the handler runs, because the box is modal and something
        // has to close it.
        ModalBoxAnswer answer(way.answer);
        runHandler(&form, throwParseFailure);
        ASSERT_EQ(answer.seen().size(), 1);
        const ModalBoxAnswer::Seen& box = answer.seen().front();
        EXPECT_EQ(box.title, "Quovix");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.text, "Unexpected <b>character</b>." + kButtonLines);
        EXPECT_EQ(box.format, Qt::PlainText) << "a message is never taken as markup";
        EXPECT_EQ(box.buttons, (QStringList{"OK", "Abort"}));
        EXPECT_EQ(box.defaultButton, "OK");
        EXPECT_EQ(box.escapeButton, "OK");

        // Counted afresh in each pass, since the three ways share one form and each pass leaves
        // one more line in the list.
        const int lines = form.QueryCheckList->count();
        form.QueryKeyEdit->setText("a");
        form.QueryValueEdit->setText("1");
        QTest::mouseClick(form.QueryAddBtn, Qt::LeftButton);
        EXPECT_EQ(form.QueryCheckList->count(), lines + 1) << "the window goes on working";
    }
}

TEST_F(ErrorDialogOverWindow, AFailureWhileTheDialogIsUpShowsNoSecondDialog) {
    ModalBoxAnswer answer([](QMessageBox* box) {
        // Thrown from inside the answer, so the first box is still open; seen() must still hold
        // one entry, the one for "first".
        runHandler(box, [] { throw std::runtime_error("second"); });
        clickButton(box, "OK");
    });
    runHandler(&form, [] { throw std::runtime_error("first"); });
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_TRUE(answer.seen().front().text.startsWith("first."));
}

// A failure outside our handlers, here in a timer, still reaches the dialog through the application.
TEST_F(ErrorDialogOverWindow, LastResortCatchesFailuresInEventDispatch) {
    ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "OK"); });
    bool after = false;
    QTimer::singleShot(0, &form, [] { throw std::runtime_error("boom"); });
    QTimer::singleShot(1, &form, [&after] { after = true; });
    // The wait runs the event loop that both timers need; the second timer firing shows that
    // dispatch goes on after the throw.
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 2000));
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_EQ(answer.seen().front().text, "boom." + kButtonLines);
}

TEST(ErrorDialogAbort, EndsTheProgramAtOnceWithExitCodeZero) {
    // In this style the child process runs the test binary anew instead of going on from a bare
    // fork of a process that already uses Qt.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 3 would mean that showErrorDialog returned after Abort, so it can't be mistaken
    // for the expected 0.
    EXPECT_EXIT(
        {
            ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "Abort"); });
            showErrorDialog(nullptr, "fatal");
            std::exit(3); // not reached
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MessageBox, PlainBoxWithOneOkButton) {
    ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "OK"); });
    showMessageBox(nullptr, "Method <OPTIONS> not supported");
    ASSERT_EQ(answer.seen().size(), 1);
    const ModalBoxAnswer::Seen& box = answer.seen().front();
    EXPECT_EQ(box.title, "Quovix");
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.text, "Method <OPTIONS> not supported");
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
}
