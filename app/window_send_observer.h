#pragma once

#include "http/exchange_progress.h"

#include <QElapsedTimer>
#include <QObject>

class StatusLine;

// The window's side of a running exchange, which runs on the window's own thread. From the
// exchange's first report until this object ends, every user input event (keys, mouse, wheel, touch,
// input methods, drops) is dropped, so nothing typed or clicked during the Send acts afterwards;
// Escape cancels the Send instead. Between reports the window's other events run a few dozen times a
// second, so it keeps painting; the pointer shows a busy cursor over it, and from half a second on the
// status line shows the progress beside its message.
class WindowSendObserver : public QObject, public ExchangeObserver {
    Q_OBJECT
public:
    explicit WindowSendObserver(StatusLine& statusLine);
    // Drops the input that is still queued, then gives the window back.
    ~WindowSendObserver() override;

    bool proceed(const ExchangeProgress& progress) override;
    // The exchange ends at its next report, as after Escape.
    void cancel() { m_cancelled = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();

    StatusLine& m_statusLine;
    bool m_begun = false;
    bool m_cancelled = false;
    ProgressNarrator m_narrator;
    QElapsedTimer m_sinceEvents;
};
