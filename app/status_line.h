#pragma once

#include <QStatusBar>

class QLabel;

// The window's status line: one message over the bar, and while a long Send runs a progress text at
// its right. The message gets the room it needs first; the progress text takes the rest, but never
// less than kProgressLeastWidth, so "Escape cancels" stays in reach of the eye; each text that does
// not fit its room is cut with "…" instead of being covered or clipped mid-letter.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    // Shows `text` as the progress (the label "SendProgressLabel"), or renews it.
    void showProgress(const QString& text);
    void hideProgress();

    // Where the message is drawn and the text drawn there.
    QRect messageRect() const;
    QString shownMessage() const;

    // The least room the progress text keeps beside a long message, in pixels.
    static constexpr int kProgressLeastWidth = 160;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeProgress();

    QLabel* m_progressLabel = nullptr;
    QString m_progressText;
};
