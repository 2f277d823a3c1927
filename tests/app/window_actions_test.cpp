/*
 * Clicks the main form's buttons as a user would, then compares the widgets, the status text and
 * the files on disk with what each action should leave behind. The fixture gives every test a form
 * of its own, so a test first fills in the state that its action has to change or spare. Where a
 * button asks for a file, a chooser set beforehand supplies the path, and where an error box is
 * expected, an answer for it is prepared before the click. Text set in the status line beforehand
 * shows whether an action reported anything.
 */
#include "check_list.h"
#include "completing_combo.h"
#include "file_contents.h"
#include "file_dialog.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "modal_box_answer.h"
#include "picture_control.h"
#include "raw_text_view.h"
#include "scratch_dir.h"
#include "shown_main_form.h"
#include "json/json_document.h"
#include "json/json_parser.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

namespace {
QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The answer is captured by value, so the chooser outlives the argument and gives the same reply
// however often it is asked. An empty optional stands for a cancelled dialog, which differs from a
// chosen but empty path.
FileDialog::Chooser choosing(std::optional<QString> answer) {
    return [answer](const FileDialog&) { return answer; };
}

using WindowActions = ShownMainForm;
} // namespace

TEST_F(WindowActions, NewRequestResetsTheRequestAndResponseButKeepsStatusPagesAndLists) {
    form.RequestMethodCombo->setEditText("OPTIONS");
    form.RequestURLEdit->setText("http://127.0.0.1/x");
    form.QueryKeyEdit->setText("a");
    form.QueryValueEdit->setText("1");
    QTest::mouseClick(form.QueryAddBtn, Qt::LeftButton);
    // Typed after the Add click, so the field holds text whatever Add does with it. Without this,
    // the check for an empty field below could pass with no reset at all. The header value gets
    // the same treatment.
    form.QueryKeyEdit->setText("left");
    form.HeaderKeyCombo->setEditText("Accept");
    form.HeaderValueEdit->setText("text/html");
    QTest::mouseClick(form.HeaderAddBtn, Qt::LeftButton);
    form.HeaderValueEdit->setText("left");
    form.ContentMemo->insertText("body");
    form.showRawBody("raw");
    form.ShowJSONDocument(parseJsonDocument("[1]"));
    form.HeaderResValueEditor->appendRow("Date", " Mon");
    form.setStatusText("The request was successful.");
    form.RequestPageControl->setCurrentWidget(form.HeaderTab);
    form.ResponsePageControl->setCurrentWidget(form.ResHeaderTab);

    QTest::mouseClick(form.NewRequestBtn, Qt::LeftButton);

    EXPECT_EQ(form.RequestMethodCombo->currentText(), "GET");
    EXPECT_EQ(form.RequestURLEdit->text(), "");
    EXPECT_EQ(form.queryList().count(), 0u);
    EXPECT_EQ(form.headerList().count(), 0u);
    EXPECT_EQ(form.QueryCheckList->count(), 0);
    EXPECT_EQ(form.HeaderCheckList->count(), 0);
    EXPECT_TRUE(form.ContentMemo->isEmpty());
    EXPECT_EQ(form.HeaderKeyCombo->currentText(), "");
    EXPECT_EQ(form.HeaderKeyCombo->count(), 39) << "the name list stays";
    EXPECT_EQ(form.HeaderValueEdit->text(), "");
    EXPECT_EQ(form.QueryKeyEdit->text(), "");
    EXPECT_EQ(form.QueryValueEdit->text(), "");
    EXPECT_TRUE(form.RawResponseMemo->isEmpty());
    EXPECT_EQ(form.JsonTreeView->rowCount(), 0u);
    EXPECT_EQ(form.HeaderResValueEditor->rowCount(), 1);
    // The row count alone could not tell a cleared grid from one still holding the "Date" row,
    // since both may have one row.
    EXPECT_EQ(form.HeaderResValueEditor->item(0, 0)->text(), "");
    // Left as they were:
    EXPECT_EQ(form.statusText(), "The request was successful.");
    EXPECT_EQ(form.RequestPageControl->currentWidget(), form.HeaderTab);
    EXPECT_EQ(form.ResponsePageControl->currentWidget(), form.ResHeaderTab);
    // The query string outlasts the query list it came from: the list has no entries now, yet the
    // string still reads "a=1".
    EXPECT_EQ(form.queryString(), "a=1");
    EXPECT_EQ(form.RequestMethodCombo->count(), 6);
}

TEST_F(WindowActions, BodyFromFileReplacesTheEditorWithTheCaretAtTheStart) {
    using namespace std::string_view_literals;
    ScratchDir dir;
    // The literal is split because \xFE directly followed by "a" would be read as one longer hex
    // escape. The sv suffix keeps the zero bytes, where a plain C string would end at the first.
    // The bytes are a UTF-16 little-endian mark, then "a", CR, LF and E4 00, which is U+00E4 and
    // comes out below as C3 A4 in UTF-8.
    writeFileBytes(dir / "utf16.txt", "\xFF\xFE"
                                      "a\0\r\0\n\0\xE4\0"sv);
    form.ContentMemo->insertText("old text");
    // Moves the caret off the start and selects text, so the checks for caret 0 and no selection
    // depend on the load resetting both.
    form.ContentMemo->setSelection(2, 5);
    form.OpenDialog1->setChooser(choosing(qPath(dir / "utf16.txt")));
    QTest::mouseClick(form.OpenContentBtn, Qt::LeftButton);
    EXPECT_EQ(form.ContentMemo->text(), "a\r\n\xC3\xA4");
    EXPECT_EQ(form.ContentMemo->caretPosition(), 0);
    EXPECT_FALSE(form.ContentMemo->hasSelection());
    EXPECT_EQ(form.OpenDialog1->lastPath(), qPath(dir / "utf16.txt")) << "the next dialog starts there";
}

TEST_F(WindowActions, CancelledOrEmptyChoiceChangesNothing) {
    form.ContentMemo->insertText("kept");
    form.showRawBody("raw");
    form.setStatusText("before");
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("")}) {
        form.OpenDialog1->setChooser(choosing(answer));
        QTest::mouseClick(form.OpenContentBtn, Qt::LeftButton);
        EXPECT_EQ(form.ContentMemo->text(), "kept");
    }
    form.SaveDialog1->setChooser(choosing(std::nullopt));
    QTest::mouseClick(form.SaveImage, Qt::LeftButton);
    // One check covers all three clicks, as a message from any of them would have replaced
    // "before".
    EXPECT_EQ(form.statusText(), "before");
}

TEST_F(WindowActions, UnreadableBodyFileShowsTheErrorDialogAndKeepsTheEditor) {
    ScratchDir dir;
    const QString missing = qPath(dir / "missing.txt");
    form.ContentMemo->insertText("kept");
    form.OpenDialog1->setChooser(choosing(missing));
    // Must exist before the click: the box appears while the click is being handled, and what it
    // showed is read straight afterwards.
    ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "OK"); });
    QTest::mouseClick(form.OpenContentBtn, Qt::LeftButton);
    ASSERT_EQ(answer.seen().size(), 1);
    // Only the part up to the blank line is compared; the wording after it is left open.
    EXPECT_TRUE(answer.seen().front().text.startsWith("Unable to open file \"" + missing + "\".\n\n"));
    EXPECT_EQ(form.ContentMemo->text(), "kept");
    EXPECT_EQ(form.ContentMemo->caretPosition(), 4) << "the caret does not move";
}

// All cases save to the same path, so each one overwrites the file of the case before. The empty
// case comes last for that reason: it passes only if the nine bytes already there are gone. The
// second case also shows that a text already ending in a line end gets no extra one.
TEST_F(WindowActions, SavesTheRawViewWithCrLfLineEnds) {
    ScratchDir dir;
    const auto path = dir / "response.txt";
    const struct {
        const char* name;
        QByteArray body;
        std::string file;
    } cases[] = {
        {"a final line end is added", "abc", "abc\r\n"},
        {"every line end becomes CR LF", "a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
        {"an empty view gives an empty file", "", ""},
    };
    form.SaveDialog1->setChooser(choosing(qPath(path)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.clearResponseViews();
        form.showRawBody(c.body);
        QTest::mouseClick(form.SaveImage, Qt::LeftButton);
        EXPECT_EQ(readFileBytes(path), c.file);
        EXPECT_EQ(form.statusText(), "Raw data response saved to file " + qPath(path));
    }
}

TEST_F(WindowActions, SaveIntoAMissingFolderShowsTheErrorDialogAndKeepsTheStatus) {
    ScratchDir dir;
    // The subfolder is never created, so the file cannot be created either.
    const QString path = qPath(dir / "no-such-folder" / "response.txt");
    form.setStatusText("before");
    form.SaveDialog1->setChooser(choosing(path));
    ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "OK"); });
    QTest::mouseClick(form.SaveImage, Qt::LeftButton);
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_TRUE(answer.seen().front().text.startsWith("Unable to create file \"" + path + "\".\n\n"));
    EXPECT_EQ(form.statusText(), "before");
}

TEST_F(WindowActions, LinkPicturesOpenTheirAddressesAndNothingElse) {
    form.setStatusText("before");
    QTest::mouseClick(form.InfoImage, Qt::LeftButton);
    QTest::mouseClick(form.DocsImage, Qt::LeftButton);
    QTest::mouseClick(form.EmailImage, Qt::LeftButton);
    // Stops the test unless there were exactly three, one per click, because entries 0 to 2 are
    // read next in click order.
    ASSERT_EQ(addresses.opened.size(), 3);
    EXPECT_EQ(addresses.opened[0], form.InfoImage->toolTip());
    EXPECT_EQ(addresses.opened[1], form.DocsImage->toolTip());
    EXPECT_TRUE(addresses.opened[2].startsWith("mailto:"));
    EXPECT_EQ(QUrl(addresses.opened[0]).host(), QUrl(addresses.opened[1]).host()) << "one site for both";
    EXPECT_EQ(form.statusText(), "before");
}
