#pragma once

#include <QRect>

class QWidget;

// Where a window's frame goes so that all of it lies in `available`: where it already does, it stays;
// otherwise it moves just enough, and one taller than the area goes to the area's top-left, so that
// its title bar stays reachable.
QPoint frameOriginWithin(const QRect& frame, const QRect& available);

// Keeps the laid-out window on the primary screen (the one its fixed place refers to: Windows puts
// the primary screen's top-left at 0,0), frame included, before it is first shown. Only the place
// changes, never the size.
void keepWindowOnScreen(QWidget& window);
