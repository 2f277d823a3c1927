#pragma once

#include <QMargins>
#include <QSize>

// The window has a fixed size in logical pixels. Where all of it, frame and status line included, does
// not fit the work area of its screen (1920 x 1080 at 150 %, or a 1366 x 768 screen with a taskbar),
// Quovix draws everything smaller, through Qt's scale factor, just enough that it does; where it fits
// nothing is scaled.

// The scale, at most 1, at which a client area of `client` with a frame of `frame` lies within
// `workArea`, all in logical pixels at the present scale. The frame is drawn by the system, which Qt's
// factor does not scale. Floored to a hundredth, so that rounding to whole pixels cannot push the
// frame out.
qreal scaleToFit(QSize client, QMargins frame, QSize workArea);

// Before the application object: where the platform tells the primary screen's work area and scale
// before Qt starts (Windows), asks Qt through QT_SCALE_FACTOR for the scale that fits, unless the user
// chose a scale there. Elsewhere it does nothing.
void presetScaleToFit(QSize client);

// After the application object and before any window: measures the primary screen's available area and
// the frame a window of `client` size gets, and scales Qt down further where it does not fit (on Windows
// it finds the preset enough). Returns the factor it scaled by, 1 for none. The window calls it on
// Windows only: on Linux, a scale changed once Qt runs takes the window off the AT-SPI bus.
qreal scaleToFitScreen(QSize client);

// Undoes scaleToFitScreen, for a test's next screen; no window may exist.
void resetScaleToFit();
