#include "window_scale.h"

// Before the application object a Linux program cannot ask the screen (X11 or Wayland) for its work
// area without a connection of its own; scaleToFitScreen measures it once Qt has one.
void presetScaleToFit(QSize) {}
