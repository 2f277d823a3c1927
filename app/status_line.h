#pragma once

#include <QStatusBar>

class QLabel;

// The window's status line: one message over the bar, and while a long Send runs a progress text at
// its right. The message gets the room it needs first; the progress text takes the rest, but never
// less than kProgressLeastWidth nor less than its ending (the elapsed time and "Escape cancels") needs,
// so that ending stays in sight; each text that does not fit its room is cut with "…" instead of being
// covered or clipped mid-letter, the progress in its detail before its ending. A cut message stays
// whole for the mouse (a tooltip) and for screen readers (the bar's accessible description).
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    // Shows `detail` followed by `ending` as the progress (the label "SendProgressLabel"), or renews it.
    void showProgress(const QString& detail, const QString& ending);
    void hideProgress();

    // Where the message is drawn and the text drawn there.
    QRect messageRect() const;
    QString shownMessage() const;

    // The least room the progress text keeps beside a long message, in pixels.
    static constexpr int kProgressLeastWidth = 160;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void messageChanged(const QString& message);
    void arrangeProgress();

    QLabel* m_progressLabel = nullptr;
    QString m_progressDetail;
    QString m_progressEnding;
};
