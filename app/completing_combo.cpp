#include "completing_combo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The combo shows this many entries in its drop-down before it scrolls.
constexpr int kVisibleEntries = 8;

// Keys of the U.S. layout that complete: letters, main-keyboard digits and the punctuation keys
// ; = , . / ` [ \ ] ' (with or without Shift, so their shifted symbols count as well). The minus
// key, the space bar and every editing or cursor key never complete.
bool isCompletionKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return true;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return true;
    switch (key) {
    // the shifted digits ! @ # $ % ^ & * ( )
    case Qt::Key_Exclam: case Qt::Key_At: case Qt::Key_NumberSign: case Qt::Key_Dollar:
    case Qt::Key_Percent: case Qt::Key_AsciiCircum: case Qt::Key_Ampersand: case Qt::Key_Asterisk:
    case Qt::Key_ParenLeft: case Qt::Key_ParenRight:
    // the punctuation keys and their shifted symbols
    case Qt::Key_Semicolon: case Qt::Key_Colon: case Qt::Key_Equal: case Qt::Key_Plus:
    case Qt::Key_Comma: case Qt::Key_Less: case Qt::Key_Period: case Qt::Key_Greater:
    case Qt::Key_Slash: case Qt::Key_Question: case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde:
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: case Qt::Key_Backslash: case Qt::Key_Bar:
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl:
        return true;
    default:
        return false;
    }
}

bool completes(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::KeypadModifier) || isCompletionKey(event.key());
}
} // namespace

CompletingCombo::CompletingCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr); // after setEditable, which makes a completer of its own
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleEntries);
    // Typing reaches the combo, which hands it on to its line edit without filters; events sent to
    // the line edit itself pass its filter.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
}

bool CompletingCombo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && (watched == this || watched == lineEdit()))
        onKeyReleased(static_cast<const QKeyEvent&>(*event));
    return QComboBox::eventFilter(watched, event);
}

void CompletingCombo::onKeyReleased(const QKeyEvent& event) {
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
