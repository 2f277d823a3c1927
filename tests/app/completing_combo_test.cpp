#include "shown_main_form.h"

#include "completing_combo.h"

#include <QLineEdit>

namespace {
// Types `keys` into the focused combo, one press and release per key. Keys in braces are named:
// {BS} Backspace, {Del}, {Home}, {Return}, {KP2} the keypad's 2.
void type(QWidget* target, const QString& keys) {
    static const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } kNamed[] = {{"BS", Qt::Key_Backspace, {}, ""},
                  {"Del", Qt::Key_Delete, {}, ""},
                  {"Home", Qt::Key_Home, {}, ""},
                  {"Return", Qt::Key_Return, {}, "\r"},
                  {"KP2", Qt::Key_2, Qt::KeypadModifier, "2"}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != '{') {
            QTest::keyClick(target, keys[i].toLatin1());
            continue;
        }
        const qsizetype end = keys.indexOf('}', i);
        const QString name = keys.mid(i + 1, end - i - 1);
        i = end;
        for (const auto& named : kNamed) {
            if (name != named.name) continue;
            QTest::sendKeyEvent(QTest::KeyAction::Click, target, named.key, named.text, named.modifiers);
        }
    }
}
} // namespace

using ComboCompletion = ShownMainForm;

TEST_F(ComboCompletion, CompletesToTheFirstEntryInItsOwnCase) {
    const struct {
        const char* name;
        bool headerBox;
        const char* keys;
        const char* text;
        const char* selected; // the completed tail, from the caret to the end
    } cases[] = {
        {"p completes to POST", false, "p", "POST", "OST"},
        {"u after p picks PUT with its blank", false, "pu", "PUT ", "T "},
        {"typed in small letters ends in the entry's case", false, "get", "GET", ""},
        {"text no entry begins with stays as typed", false, "OPTIONS", "OPTIONS", ""},
        {"caret before the end never completes", false, "x{Home}p", "px", ""},
        {"Backspace removes the tail without completing again", false, "p{BS}", "P", ""},
        {"Delete removes the tail without completing again", false, "pu{Del}", "PU", ""},
        {"Return selects the whole text", false, "p{Return}", "POST", "POST"},
        {"c picks the first C entry, tab included", true, "c", "Cache-Control\t", "ache-Control\t"},
        {"co", true, "co", "Connection", "nnection"},
        {"cont", true, "cont", "Content-Encoding", "ent-Encoding"},
        {"au picks Authorization with its tab", true, "au", "Authorization\t", "thorization\t"},
        {"ht picks HTTP2-Settings with its blank", true, "ht", "HTTP2-Settings ", "TP2-Settings "},
        {"minus never completes", true, "content-", "Content-", ""},
        {"the letter after the minus completes again", true, "content-m", "Content-MD5", "D5"},
        {"a keypad key completes", true, "http{KP2}", "HTTP2-Settings ", "-Settings "},
        {"a punctuation key completes", true, "access-control-request-method,",
         "Access-Control-Request-Method,Access-Control-Request-Headers", "Access-Control-Request-Headers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox* combo =
            c.headerBox ? static_cast<QComboBox*>(form.HeaderKeyCombo) : form.RequestMethodCombo;
        form.RequestPageControl->setCurrentWidget(form.HeaderTab);
        combo->setFocus();
        combo->lineEdit()->clear();
        type(QApplication::focusWidget(), c.keys);
        QLineEdit* edit = combo->lineEdit();
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->selectedText(), c.selected);
        if (edit->hasSelectedText() && edit->selectedText() != edit->text()) {
            EXPECT_EQ(edit->cursorPosition(), edit->text().size() - edit->selectedText().size())
                << "the caret stays after the typed text";
        }
        EXPECT_EQ(combo->count(), c.headerBox ? 38 : 6) << "typed text is never added as an entry";
    }
}

// Qt's own completer would complete as the key goes down; ours waits for the release.
TEST_F(ComboCompletion, ActsOnReleaseOnly) {
    form.RequestMethodCombo->setFocus();
    form.RequestMethodCombo->lineEdit()->clear();
    QTest::keyPress(form.RequestMethodCombo, Qt::Key_P, {}, 0);
    EXPECT_EQ(form.RequestMethodCombo->currentText(), "p");
    QTest::keyRelease(form.RequestMethodCombo, Qt::Key_P, {}, 0);
    EXPECT_EQ(form.RequestMethodCombo->currentText(), "POST");
}

TEST_F(ComboCompletion, ChoosingTheEmptyHeaderEntryEmptiesTheBox) {
    form.HeaderKeyCombo->setCurrentIndex(1);
    EXPECT_EQ(form.HeaderKeyCombo->currentText(), "Accept");
    form.HeaderKeyCombo->setCurrentIndex(37);
    EXPECT_EQ(form.HeaderKeyCombo->currentText(), "");
}
