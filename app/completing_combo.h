#pragma once

#include <QComboBox>

class QKeyEvent;

// An editable combo box that completes the typed text to the first list entry beginning with it,
// letter case ignored, when a character key is released with the caret at the end of the text. The
// completion takes the entry's letter case and selects the completed tail, so typing on replaces it.
// Releasing Return selects the whole text. Qt's own completer is switched off.
class CompletingCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CompletingCombo(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKeyReleased(const QKeyEvent& event);
};
