#pragma once

class QWidget;

// For the start-up benchmark: when QUOVIX_EXIT_AFTER_FIRST_PAINT is set, the program prints the wall
// clock time of the window's first paint and its peak memory so far, then quits:
//   first-paint-us=<microseconds since the Unix epoch> maxrss-kb=<kilobytes>
void exitAfterFirstPaintIfAsked(QWidget* window);
