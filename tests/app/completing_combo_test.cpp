/*
 * Plays keystrokes into the two editable combo boxes and checks what completion makes of them: the
 * text, the selected tail and the caret. Completion is expected on a key's release, so the helpers
 * differ mainly in how they order presses and releases: plain clicks from a small key script,
 * letters under a modifier, or an auto-repeating key. The table tests first have the fixture empty
 * and focus a box, and then send the keys to whichever widget holds the focus. That order matters,
 * because the boxes are shared by the cases of a test and would otherwise carry text over.
 */
#include "shown_main_form.h"

#include "completing_combo.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace {
// Types `keys` into the focused combo, one press and release per key. Keys in braces are named:
// {BS} Backspace, {Del}, {Home}, {Return}, {KP2} the keypad's 2, {Comma} a comma key that types nothing
// (as a dead key does).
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
                  {"KP2", Qt::Key_2, Qt::KeypadModifier, "2"},
                  {"Comma", Qt::Key_Comma, {}, ""}};
    // Each '{' needs its '}': without one, indexOf gives -1 and the loop would start over from the
    // first key. A name that isn't in the table sends nothing and reports nothing, so a misspelt
    // one shows up only in the resulting text.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != '{') {
            QTest::keyClick(target, keys[i].toLatin1());
            continue;
        }
        const qsizetype end = keys.indexOf('}', i);
        const QString name = keys.mid(i + 1, end - i - 1);
        // Moves to the closing brace, and the loop's increment passes it. In "p{BS}" the brace at
        // 1 ends at 4, the name is the 2 characters from 2, and the loop ends at 5.
        i = end;
        for (const auto& named : kNamed) {
            if (name != named.name) continue;
            QTest::sendKeyEvent(QTest::KeyAction::Click, target, named.key, named.text, named.modifiers);
        }
    }
}

// Sends one event with modifiers, text and auto-repeat set independently, so that chord and hold
// can build sequences a plain key click doesn't offer.
void sendKey(QWidget* target, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
             const QString& text, bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

// Takes 'a' to 'z' only, relying on Qt numbering its letter keys in a row: 'p' is 15 after 'a' and
// gives Key_P.
Qt::Key letterKey(char letter) {
    return Qt::Key(Qt::Key_A + (letter - 'a'));
}

// Pairs the code a modifier has as a key of its own with the flag that other key events carry
// while it is held.
struct Modifier {
    Qt::Key key;
    Qt::KeyboardModifier flag;
};
constexpr Modifier kCtrl{Qt::Key_Control, Qt::ControlModifier}, kAlt{Qt::Key_Alt, Qt::AltModifier},
    kMeta{Qt::Key_Meta, Qt::MetaModifier}, kShift{Qt::Key_Shift, Qt::ShiftModifier};

// A small letter typed with a modifier held, as the window system sends it: with Ctrl the letter's
// text is its control character, with Shift its capital. With `modifierUpFirst` the modifier comes
// up before the letter.
void chord(QWidget* target, Modifier held, char letter, bool modifierUpFirst = false) {
    const Qt::Key key = letterKey(letter);
    QString text(QChar::fromLatin1(letter));
    // Maps 'a' to character 1, 'c' to 3 and 'v' to 22.
    if (held.flag == Qt::ControlModifier) text = QChar(letter - 'a' + 1);
    if (held.flag == Qt::ShiftModifier) text = text.toUpper();
    sendKey(target, QEvent::KeyPress, held.key, held.flag, {});
    sendKey(target, QEvent::KeyPress, key, held.flag, text);
    // With the modifier already up, the letter's release carries no modifier flag. Code that
    // looked just at that release would take it for a plain letter and complete.
    if (modifierUpFirst) sendKey(target, QEvent::KeyRelease, held.key, {}, {});
    sendKey(target, QEvent::KeyRelease, key, modifierUpFirst ? Qt::NoModifier : held.flag, text);
    if (!modifierUpFirst) sendKey(target, QEvent::KeyRelease, held.key, {}, {});
}

// A letter held down: the window system repeats press and release pairs until it comes up.
void hold(QWidget* target, char letter, int repeats) {
    const Qt::Key key = letterKey(letter);
    const QString text(QChar::fromLatin1(letter));
    sendKey(target, QEvent::KeyPress, key, {}, text);
    // With 3 repeats there are 4 presses, hence "pppp", and only the last release is not marked as
    // a repeat. Completing on the first repeated release would have put in the capital of "POST"
    // and left "Pppp".
    for (int i = 0; i < repeats; ++i) {
        sendKey(target, QEvent::KeyRelease, key, {}, text, true);
        sendKey(target, QEvent::KeyPress, key, {}, text, true);
    }
    sendKey(target, QEvent::KeyRelease, key, {}, text);
}
} // namespace

class ComboCompletion : public ShownMainForm {
protected:
    // The header-name box or the method box, emptied and focused, ready for typing.
    QComboBox* emptiedAndFocused(bool headerBox) {
        QComboBox* combo = headerBox ? static_cast<QComboBox*>(form.HeaderKeyCombo) : form.RequestMethodCombo;
        // The page must be current before setFocus, since a widget on a hidden page can't take the
        // focus. For the method box this changes nothing that the cases check.
        form.RequestPageControl->setCurrentWidget(form.HeaderTab);
        combo->setFocus();
        combo->lineEdit()->clear();
        return combo;
    }
};

TEST_F(ComboCompletion, CompletesToTheFirstEntryInItsOwnCase) {
    const struct {
        const char* name;
        bool headerBox;
        // Completion runs between the keys, so each key meets the result of the one before. For
        // "pu", "p" gives "POST" with "OST" selected, "u" replaces that tail to make "Pu", and
        // this completes to "PUT ". In "p{BS}" the Backspace deletes the selected tail, which
        // leaves a capital "P".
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
        {"c picks the first C entry", true, "c", "Cache-Control", "ache-Control"},
        {"co", true, "co", "Connection", "nnection"},
        {"cont", true, "cont", "Content-Encoding", "ent-Encoding"},
        {"au picks Authorization", true, "au", "Authorization", "thorization"},
        {"ht picks HTTP2-Settings", true, "ht", "HTTP2-Settings", "TP2-Settings"},
        {"minus never completes", true, "content-", "Content-", ""},
        {"the letter after the minus completes again", true, "content-m", "Content-MD5", "D5"},
        {"a keypad key completes", true, "http{KP2}", "HTTP2-Settings", "-Settings"},
        {"a punctuation key completes, even one that types nothing", true, "co{BS}{Comma}", "Connection",
         "nnection"},
        {"the second of the split entries", true, "access-control-request-h",
         "Access-Control-Request-Headers", "eaders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox* combo = emptiedAndFocused(c.headerBox);
        type(QApplication::focusWidget(), c.keys);
        QLineEdit* edit = combo->lineEdit();
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->selectedText(), c.selected);
        // Applies where just the tail is selected; after Return the whole text is, and the caret
        // is left open. For "POST" with "OST" selected the caret must be at 4 - 3 = 1, the start
        // of the selection, so the next letter carries on from there.
        if (edit->hasSelectedText() && edit->selectedText() != edit->text()) {
            EXPECT_EQ(edit->cursorPosition(), edit->text().size() - edit->selectedText().size())
                << "the caret stays after the typed text";
        }
        EXPECT_EQ(combo->count(), c.headerBox ? 39 : 6) << "typed text is never added as an entry";
    }
}

// Shortcuts select, copy and paste as in any field; Shift still types letters that complete.
TEST_F(ComboCompletion, ShortcutsAndHeldKeysLeaveTheTextAlone) {
    const struct {
        const char* name;
        bool headerBox;
        // "p{BS}" leaves "P" with nothing selected, a text that would become "POST" if the
        // shortcut's letter set off completion. The unchanged "P" in the result shows that it did
        // not.
        const char* typedFirst;
        std::function<void(QWidget*)> keys;
        QString text;
        QString selected;
    } cases[] = {
        {"Ctrl+A selects the typed text", false, "p{BS}", [](QWidget* w) { chord(w, kCtrl, 'a'); }, "P", "P"},
        {"Ctrl+A let go before the letter", false, "p{BS}", [](QWidget* w) { chord(w, kCtrl, 'a', true); },
         "P", "P"},
        {"Ctrl+A in the header box", true, "c{BS}", [](QWidget* w) { chord(w, kCtrl, 'a'); }, "C", "C"},
        {"Ctrl+C copies without completing", false, "p{BS}", [](QWidget* w) { chord(w, kCtrl, 'c'); }, "P",
         ""},
        {"Ctrl+V pastes as copied", false, "", [](QWidget* w) { chord(w, kCtrl, 'v'); }, "po", ""},
        {"Alt with a letter", false, "", [](QWidget* w) { chord(w, kAlt, 'p'); }, "p", ""},
        {"Meta with a letter", false, "", [](QWidget* w) { chord(w, kMeta, 'p'); }, "p", ""},
        {"Shift types and completes", false, "", [](QWidget* w) { chord(w, kShift, 'p'); }, "POST", "OST"},
        {"a held key repeats without completing", false, "", [](QWidget* w) { hold(w, 'p', 3); }, "pppp", ""},
        {"a held key completes on its last release", true, "", [](QWidget* w) { hold(w, 'c', 0); },
         "Cache-Control", "ache-Control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "po" is also the beginning of "POST", so the paste case would show "POST" if pasting
        // completed.
        QApplication::clipboard()->setText("po");
        QComboBox* combo = emptiedAndFocused(c.headerBox);
        type(QApplication::focusWidget(), c.typedFirst);
        c.keys(QApplication::focusWidget());
        EXPECT_EQ(combo->lineEdit()->text(), c.text);
        EXPECT_EQ(combo->lineEdit()->selectedText(), c.selected);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), "po") << "Ctrl+C without a selection copies nothing";
}

// Qt's own completer would complete as the key goes down; ours waits for the release.
TEST_F(ComboCompletion, ActsOnReleaseOnly) {
    form.RequestMethodCombo->setFocus();
    form.RequestMethodCombo->lineEdit()->clear();
    QTest::keyPress(form.RequestMethodCombo, Qt::Key_P, {}, 0);
    // The small "p" shows that the press has typed the letter and nothing more; the entry's
    // capitals arrive with the release.
    EXPECT_EQ(form.RequestMethodCombo->currentText(), "p");
    QTest::keyRelease(form.RequestMethodCombo, Qt::Key_P, {}, 0);
    EXPECT_EQ(form.RequestMethodCombo->currentText(), "POST");
}

TEST_F(ComboCompletion, ChoosingTheEmptyHeaderEntryEmptiesTheBox) {
    // Fills the box first, so that the empty text after the second choice comes from that choice.
    // With 39 entries, index 38 is the last one.
    form.HeaderKeyCombo->setCurrentIndex(1);
    EXPECT_EQ(form.HeaderKeyCombo->currentText(), "Accept");
    form.HeaderKeyCombo->setCurrentIndex(38);
    EXPECT_EQ(form.HeaderKeyCombo->currentText(), "");
}
