#pragma once

// Gives the window's controls what screen readers see of them: the raw view's and the tree's own
// interfaces, and ours for the line edits, combo boxes and pictures. Called once, before the first
// control is made; Qt asks these before its own.
void installAccessibleInterfaces();
