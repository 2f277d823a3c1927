// The Send button on the real window: what each view shows after an exchange with a loopback server.
#include "completing_combo.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "modal_box_answer.h"
#include "raw_text_view.h"
#include "scripted_server.h"
#include "shown_main_form.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
using SendButton = ShownMainForm;

// A row with two empty cells reads as a bare bar, which is how the tests below recognise it.
QStringList gridRows(const KeyValueGrid& grid) {
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.append(grid.item(row, 0)->text() + "|" + grid.item(row, 1)->text());
    return rows;
}

// The rows the tree shows, two blanks a level before each label.
QStringList shownTree(const JsonTreeControl& tree) {
    QStringList labels;
    const JsonTreeRows& rows = tree.rows();
    for (std::uint64_t row = 0; row < rows.rowCount(); ++row) {
        const JsonTreePath node = rows.nodeAt(row);
        labels.append(QString(2 * qsizetype(JsonTreeRows::depth(node)), ' ') +
                      QString::fromStdString(rows.label(node)));
    }
    return labels;
}
} // namespace

TEST_F(SendButton, FillsRawViewGridAndTreeAndReportsSuccess) {
    // Content-Length 9 is the 7 bytes of JSON plus a CR LF; the raw view is expected to leave out
    // that final line end.
    ScriptedServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9\r\n\r\n"
                          "{\"a\":1}\r\n");
    form.RequestURLEdit->setText(QString::fromStdString(server.url("/items")));
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);

    EXPECT_EQ(form.statusText(), "The request was successful. Status : 200 OK");
    EXPECT_EQ(form.RawResponseMemo->text(), "{\"a\":1}");
    EXPECT_EQ(form.RawResponseMemo->caretPosition(), 0);
    // The value keeps the blank that follows the colon.
    EXPECT_EQ(gridRows(*form.HeaderResValueEditor),
              (QStringList{"Content-Type| application/json", "Content-Length| 9"}));
    // The root's label spells out the whole object, and the two blanks before a come from its
    // depth of 1.
    EXPECT_EQ(shownTree(*form.JsonTreeView), (QStringList{"{ \"a\" : 1 }", "  a"}));
    EXPECT_EQ(form.JsonTreeView->currentNode(), JsonTreePath()) << "the root, selected";
}

TEST_F(SendButton, PostSendsTheBodyEditorTextWithCrLfLineBreaks) {
    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    form.RequestMethodCombo->setEditText("POST");
    form.RequestURLEdit->setText(QString::fromStdString(server.url()));
    form.ContentMemo->insertText(QString::fromUtf8("line 1\nno\u00A0break"));
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    EXPECT_EQ(form.statusText(), "The request was successful. 204 No Content");
    const std::string request = server.received();
    EXPECT_NE(request.find("Content-Length: 17\r\n"), std::string::npos);
    // The literal is split because b is a hex digit and would be read as part of the \xA0 escape.
    EXPECT_EQ(request.substr(request.size() - 17), "line 1\r\nno\xC2\xA0"
                                                   "break")
        << "no-break space kept";
}

TEST_F(SendButton, ParseFailureShowsTheErrorDialogAndKeepsTheStatusOfTheExchange) {
    ScriptedServer server(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 6\r\n\r\n123abc");
    form.RequestURLEdit->setText(QString::fromStdString(server.url()));
    // Has to exist before the click: the modal box holds the click up until it is answered.
    ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "OK"); });
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    ASSERT_EQ(answer.seen().size(), 1);
    // 123 is read as a number, so the fault lies at the a, the fourth character, counted from 0 as
    // pos 3.
    EXPECT_TRUE(answer.seen().front().text.startsWith("Invalid character at line 0, pos 3: 'a'.\n\n"));
    // The success sentence is missing but the exchange's status stays; the body is still shown raw
    // although the tree gets no rows.
    EXPECT_EQ(form.statusText(), "Status : 200 OK");
    EXPECT_EQ(form.RawResponseMemo->text(), "123abc");
    EXPECT_EQ(form.JsonTreeView->rowCount(), 0u);
}

TEST_F(SendButton, OtherMethodShowsTheMessageBoxAndEmptiesTheViews) {
    // Fills two views beforehand, so that their emptying can be seen.
    form.showRawBody("old answer");
    form.HeaderResValueEditor->appendRow("Old", " row");
    form.RequestMethodCombo->setEditText("PUT ");
    ModalBoxAnswer answer([](QMessageBox* box) { clickButton(box, "OK"); });
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    ASSERT_EQ(answer.seen().size(), 1);
    // The method is used untrimmed, so the blank typed after PUT adds to the one in the message.
    EXPECT_EQ(answer.seen().front().text, "Method PUT  not yet supported");
    EXPECT_EQ(answer.seen().front().icon, QMessageBox::NoIcon);
    EXPECT_EQ(form.statusText(), "Request Unsuccessful Error : Request method not yet supported");
    EXPECT_TRUE(form.RawResponseMemo->isEmpty());
    // An emptied grid still has one row, with both cells blank.
    EXPECT_EQ(gridRows(*form.HeaderResValueEditor), (QStringList{"|"}));
}

TEST_F(SendButton, EveryHeaderLineHasARowOfItsOwn) {
    ScriptedServer server(
        "HTTP/1.1 200 OK\r\nNoColon\r\nX-A: 1\r\nAlso no colon\r\nContent-Length: 0\r\n\r\n");
    form.RequestURLEdit->setText(QString::fromStdString(server.url()));
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    // A line without a colon gives a blank row and its text isn't shown in the grid; the status
    // line gets no row.
    EXPECT_EQ(gridRows(*form.HeaderResValueEditor), (QStringList{"|", "X-A| 1", "|", "Content-Length| 0"}));
}

// The fields hold no line break, but a NUL can come with pasted text; port 1 would refuse a connection.
TEST_F(SendButton, ARequestLineHoldingANulIsRefusedBeforeAnyConnection) {
    // QChar(0) is added separately, as a NUL inside the literal would end the text there.
    form.RequestURLEdit->setText(QString("http://127.0.0.1:1/a") + QChar(0) + "b");
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    EXPECT_EQ(form.statusText(),
              "Request Unsuccessful Error : EHTTPClient: Invalid request line: a CR, LF or "
              "NUL character in the method or URL");
}
