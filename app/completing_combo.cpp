#include "completing_combo.h"

#include "single_line_field.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace {
// The combo shows this many entries in its drop-down before it scrolls.
constexpr int kVisibleEntries = 8;

// Keys of the U.S. layout that complete besides letters and digits: the punctuation keys
// ; = , . / ` [ \ ] ' and, as Shift does not matter, the symbols of those keys and of the digits
// when shifted. The minus key, the space bar and every editing or cursor key never complete.
constexpr Qt::Key kPunctuationKeys[] = {
    Qt::Key_Semicolon,   Qt::Key_Colon,        Qt::Key_Equal,       Qt::Key_Plus,       Qt::Key_Comma,
    Qt::Key_Less,        Qt::Key_Period,       Qt::Key_Greater,     Qt::Key_Slash,      Qt::Key_Question,
    Qt::Key_QuoteLeft,   Qt::Key_AsciiTilde,   Qt::Key_BracketLeft, Qt::Key_BraceLeft,  Qt::Key_Backslash,
    Qt::Key_Bar,         Qt::Key_BracketRight, Qt::Key_BraceRight,  Qt::Key_Apostrophe, Qt::Key_QuoteDbl,
    Qt::Key_Exclam,      Qt::Key_At,           Qt::Key_NumberSign,  Qt::Key_Dollar,     Qt::Key_Percent,
    Qt::Key_AsciiCircum, Qt::Key_Ampersand,    Qt::Key_Asterisk,    Qt::Key_ParenLeft,  Qt::Key_ParenRight,
};

bool isCompletionKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return true;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return true;
    return std::find(std::begin(kPunctuationKeys), std::end(kPunctuationKeys), key) !=
           std::end(kPunctuationKeys);
}

bool completes(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::KeypadModifier) || isCompletionKey(event.key());
}

// Shift still types letters; these make a key a shortcut (select all, copy, paste, menus).
bool holdsShortcutModifier(const QKeyEvent& event) {
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}
} // namespace

CompletingCombo::CompletingCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr); // after setEditable, which makes a completer of its own
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleEntries);
    makeSingleLineField(lineEdit());
    // Typing reaches the combo, which hands it on to its line edit without filters; events sent to
    // the line edit itself pass its filter.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
}

bool CompletingCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this || watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) onKeyPressed(static_cast<const QKeyEvent&>(*event));
        if (event->type() == QEvent::KeyRelease) onKeyReleased(static_cast<const QKeyEvent&>(*event));
    }
    return QComboBox::eventFilter(watched, event);
}

void CompletingCombo::onKeyPressed(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return;
    if (holdsShortcutModifier(event))
        m_shortcutKeys.insert(event.key());
    else
        m_shortcutKeys.remove(event.key());
}

void CompletingCombo::onKeyReleased(const QKeyEvent& event) {
    // While a key is held the window system sends repeated presses and releases; only the last
    // release, when the key really comes up, counts.
    if (event.isAutoRepeat()) return;
    const bool shortcut = m_shortcutKeys.remove(event.key()) || holdsShortcutModifier(event);
    if (shortcut) return;
    QLineEdit* edit = lineEdit();
    if (event.key() == Qt::Key_Return) {
        edit->selectAll();
        return;
    }
    if (!completes(event)) return;
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    if (caret != text.size() || text.isEmpty()) return;
    for (int i = 0; i < count(); ++i) {
        const QString entry = itemText(i);
        if (!entry.startsWith(text, Qt::CaseInsensitive)) continue;
        if (entry == text) return;
        edit->setText(entry);
        // Select from the end back to the caret, so the caret stays after the typed text.
        edit->setCursorPosition(entry.size());
        edit->cursorBackward(true, entry.size() - caret);
        return;
    }
}
