// The window's fixed place needs an available area reaching over 800 logical pixels down, frame included;
// on a 1366 x 768 screen, or 1920 x 1080 at 150 %, the status line would lie below the screen's edge.
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// The start of a span of `length` moved just enough into [areaStart, areaStart + areaLength); one longer
// than the area starts where the area does.
int startWithin(int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}
} // namespace

QPoint frameOriginWithin(const QRect& frame, const QRect& available) {
    if (frame.height() > available.height()) return available.topLeft();
    return {startWithin(frame.left(), frame.width(), available.left(), available.width()),
            startWithin(frame.top(), frame.height(), available.top(), available.height())};
}

void keepWindowOnScreen(QWidget& window) {
    // The native window, and with it the frame's size, exists from here on; placing it now, before it
    // is shown, spares the user a window that jumps.
    window.winId();
    const QRect client = window.geometry();
    const QRect frame = client.marginsAdded(window.windowHandle()->frameMargins());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // setGeometry places the client area; move() would place the frame.
    window.setGeometry(client.translated(frameOriginWithin(frame, available) - frame.topLeft()));
}
