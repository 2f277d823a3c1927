/*
 * An event filter on the window waits for the first paint event, then a zero-length timer prints
 * the time and peak memory and quits the event loop. Without the environment variable nothing is
 * installed.
 */
#include "first_paint_exit.h"

#include "platform/process_memory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Queued, so the whole window is painted and shown before the clock is read.
            QTimer::singleShot(0, this, &FirstPaintWatch::report);
        }
        // The event is only watched: returning true would swallow it and the window would not
        // paint.
        return false;
    }

private:
    void report() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf(
            "first-paint-us=%lld maxrss-kb=%ld\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
            peakResidentKilobytes());
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool m_seen = false;
};
} // namespace

void exitAfterFirstPaintIfAsked(QWidget* window) {
    if (std::getenv("QUOVIX_EXIT_AFTER_FIRST_PAINT") == nullptr) return;
    // The window owns the filter as its child.
    window->installEventFilter(new FirstPaintWatch(window));
}
