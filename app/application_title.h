#pragma once

// The program's title: it names the program and is the caption of every message box and error dialog.
inline constexpr char kApplicationTitle[] = "Quovix";
