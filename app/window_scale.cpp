#include "window_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRoomForAnyFrame = 200;

// The scale Qt started with: the user's QT_SCALE_FACTOR (or presetScaleToFit's), else 1.
qreal startingScale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}
} // namespace

qreal scaleToFit(QSize client, QMargins frame, QSize workArea) {
    const qreal across = qreal(workArea.width() - frame.left() - frame.right()) / client.width();
    const qreal down = qreal(workArea.height() - frame.top() - frame.bottom()) / client.height();
    const qreal fit = std::min({1.0, across, down});
    return fit >= 1.0 ? 1.0 : std::max(0.01, std::floor(fit * 100) / 100);
}

qreal scaleToFitScreen(QSize client) {
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // No system's frame is this wide: such an area holds the window without measuring one.
    if (available.width() >= client.width() + kRoomForAnyFrame &&
        available.height() >= client.height() + kRoomForAnyFrame)
        return 1.0;
    QMargins frame;
    {
        // A window of our kind: fixed in size, so the system gives it the frame it gives ours.
        QWidget probe;
        probe.setFixedSize(client);
        probe.winId();
        frame = probe.windowHandle()->frameMargins();
    }
    const qreal fit = scaleToFit(client, frame, available);
    // Qt asks for this before any window exists: every screen's logical size changes with it.
    if (fit < 1.0) QHighDpiScaling::setGlobalFactor(startingScale() * fit);
    return fit;
}

void resetScaleToFit() {
    QHighDpiScaling::setGlobalFactor(startingScale());
}
