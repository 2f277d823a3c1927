#pragma once

#include <QComboBox>
#include <QSet>

class QKeyEvent;

// An editable combo box that completes the typed text to the first list entry beginning with it,
// letter case ignored, when a character key is released with the caret at the end of the text. The
// completion takes the entry's letter case and selects the completed tail, so typing on replaces it.
// Releasing Return selects the whole text. Keys that belong to shortcuts (pressed or released with
// Ctrl, Alt or Meta held) and the releases the window system repeats while a key is held leave the
// text alone. Its line edit is a single-line field (single_line_field.h). Qt's own completer is switched off.
class CompletingCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CompletingCombo(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKeyPressed(const QKeyEvent& event);
    void onKeyReleased(const QKeyEvent& event);

    // Keys held down since a press that was part of a shortcut: their release never completes,
    // even when the modifier was let go first.
    QSet<int> m_shortcutKeys;
};
