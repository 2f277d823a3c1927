// The window's single-line fields never hold a line break: pasted, dropped or otherwise inserted text
// keeps what comes before its first one, and nothing after it reaches the server.
#include "check_list.h"
#include "completing_combo.h"
#include "scripted_server.h"
#include "shown_main_form.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace {
using SingleLineFields = ShownMainForm;

// A text with line breaks and what a field keeps of it, for any `word` it starts with (or ends with,
// when the break comes first).
struct BrokenText {
    const char* name;
    std::function<QString(const QString& word)> text;
    bool keepsWord;
};
const BrokenText kBrokenTexts[] = {
    {"LF at the end", [](const QString& w) { return w + "\n"; }, true},
    {"CR LF at the end", [](const QString& w) { return w + "\r\n"; }, true},
    {"CR at the end", [](const QString& w) { return w + "\r"; }, true},
    {"a header line after CR LF", [](const QString& w) { return w + "\r\nX-Evil: 1\r\n"; }, true},
    {"text after LF and CR", [](const QString& w) { return w + "\nmore\rstill more"; }, true},
    {"a break first", [](const QString& w) { return "\n" + w; }, false},
    {"CR LF first", [](const QString& w) { return "\r\n" + w; }, false},
};

// The line edit of a field, and the widget that takes its keys (a combo box for its own line edit).
struct Field {
    const char* name;
    QLineEdit* edit;
    QWidget* keyTarget;
};

std::vector<Field> singleLineFields(TMainForm& form) {
    return {{"RequestURLEdit", form.RequestURLEdit, form.RequestURLEdit},
            {"RequestMethodCombo", form.RequestMethodCombo->lineEdit(), form.RequestMethodCombo},
            {"QueryKeyEdit", form.QueryKeyEdit, form.QueryKeyEdit},
            {"QueryValueEdit", form.QueryValueEdit, form.QueryValueEdit},
            {"HeaderKeyCombo", form.HeaderKeyCombo->lineEdit(), form.HeaderKeyCombo},
            {"HeaderValueEdit", form.HeaderValueEdit, form.HeaderValueEdit}};
}

// Ctrl+V at the caret, as the user pastes.
void paste(const Field& field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field.keyTarget, Qt::Key_V, Qt::ControlModifier);
}

// Dropped after the end of the text.
void drop(const Field& field, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint end(field.edit->width() - 2, field.edit->height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field.edit, &enter);
    QDropEvent dropped(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field.edit, &dropped);
}

void commitFromInputMethod(const Field& field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field.edit, &event);
}

// Puts the field on show and gives it the keyboard, its text `text` with the caret at `caret`.
void prepare(TMainForm& form, const Field& field, const QString& text, int caret) {
    for (QWidget* page : {form.QueryTab, form.HeaderTab})
        if (page->isAncestorOf(field.edit)) form.RequestPageControl->setCurrentWidget(page);
    field.keyTarget->setFocus();
    field.edit->setText(text);
    field.edit->setCursorPosition(caret);
}
} // namespace

TEST_F(SingleLineFields, KeepWhatComesBeforeTheFirstLineBreakOfInsertedText) {
    const struct {
        const char* name;
        std::function<void(const Field&, const QString&)> insert;
        int caret; // in "ab", where the text goes
    } ways[] = {
        {"pasted at the caret", paste, 1},
        {"dropped after the end", drop, 2},
        {"committed by an input method", commitFromInputMethod, 1},
        {"set by the program", [](const Field& f, const QString& t) { f.edit->setText(t); }, -1},
    };
    for (const Field& field : singleLineFields(form)) {
        for (const auto& way : ways) {
            for (const BrokenText& broken : kBrokenTexts) {
                SCOPED_TRACE(std::string(field.name) + ", " + way.name + ", " + broken.name);
                prepare(form, field, "ab", std::max(way.caret, 0));
                way.insert(field, broken.text("x"));
                const QString kept = broken.keepsWord ? "x" : "";
                const QString expected = way.caret < 0 ? kept : QString("ab").insert(way.caret, kept);
                EXPECT_EQ(field.edit->text(), expected);
                EXPECT_EQ(field.edit->cursorPosition(),
                          way.caret < 0 ? kept.size() : way.caret + kept.size());
            }
        }
    }
}

// Every field filled by pasting or dropping a text with line breaks: the request carries each field's
// text before the break and nothing after it.
TEST_F(SingleLineFields, NoLineBreakReachesTheWire) {
    const struct {
        const char* name;
        std::function<void(const Field&, const QString&)> insert;
    } ways[] = {{"pasted", paste}, {"dropped", drop}};
    for (const auto& way : ways) {
        for (const BrokenText& broken : kBrokenTexts) {
            SCOPED_TRACE(std::string(way.name) + ", " + broken.name);
            ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
            form.NewRequestBtnClick();
            // Each field's text before the insertion and the word inserted with the line break; the
            // method stays POST whatever follows it.
            const struct {
                const char* before;
                const char* word;
            } typed[] = {{"", "ath"}, {"POST", ""}, {"k", "ey"}, {"v", "al"}, {"X-", "Name"}, {"va", "lue"}};
            const std::vector<Field> fields = singleLineFields(form);
            const QString urlStart = QString::fromStdString(server.url("/p"));
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const QString before = i == 0 ? urlStart : QString(typed[i].before);
                prepare(form, fields[i], before, int(before.size()));
                way.insert(fields[i], broken.text(typed[i].word));
                if (fields[i].edit == form.QueryValueEdit)
                    QTest::mouseClick(form.QueryAddBtn, Qt::LeftButton);
                if (fields[i].edit == form.HeaderValueEdit)
                    QTest::mouseClick(form.HeaderAddBtn, Qt::LeftButton);
            }
            form.QueryCheckList->item(0)->setCheckState(Qt::Checked);
            form.HeaderCheckList->item(0)->setCheckState(Qt::Checked);
            QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);

            // Only a request that was sent can be read back.
            ASSERT_EQ(form.statusText(), "The request was successful. 204 No Content");
            const auto kept = [&broken](const char* word) {
                return broken.keepsWord ? std::string(word) : "";
            };
            EXPECT_EQ(server.received(),
                      "POST /p" + kept("ath") + "?k" + kept("ey") + "=v" + kept("al") +
                          "& HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\nX-" +
                          kept("Name") + ": va" + kept("lue") +
                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        }
    }
}
