#include "window_scale.h"

#include <QByteArray>
#include <QtGlobal>

#include <windows.h>

#include <cmath>

// The primary screen's work area (without the taskbar) and its scale, as Qt will see them: the manifest
// makes Quovix aware of each monitor's scale, so Windows answers in physical pixels, and Qt divides them
// by the scale (dpi / 96, not rounded). The frame is the one Windows gives a captioned window of fixed
// size.
void presetScaleToFit(QSize client) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return; // the user's choice
    RECT workArea{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) return;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) return;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
    const qreal scale = dpi / 96.0;
    // Rounded against the fit: the frame up, the area down.
    const auto frameSide = [scale](long pixels) { return int(std::ceil(pixels / scale)); };
    const auto areaSide = [scale](long pixels) { return int(std::floor(pixels / scale)); };
    const QMargins margins(frameSide(-frame.left), frameSide(-frame.top), frameSide(frame.right),
                           frameSide(frame.bottom));
    const QSize area(areaSide(workArea.right - workArea.left), areaSide(workArea.bottom - workArea.top));
    const qreal fit = scaleToFit(client, margins, area);
    if (fit < 1.0) qputenv("QT_SCALE_FACTOR", QByteArray::number(fit, 'f', 2));
}
