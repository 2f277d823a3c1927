#include "accessible_interfaces.h"
#include "application_title.h"
#include "first_paint_exit.h"
#include "main_form.h"
#include "safe_application.h"
#include "window_placement.h"
#include "window_scale.h"

#include <cstdio>
#include <cstdlib>

namespace {
const char kNoDisplayMessage[] =
    "Quovix needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty).\n";

// Without a display Qt's platform plugin aborts with a long message; say it in one line instead.
#ifdef _WIN32
// A Windows desktop session always has one.
bool hasDisplay() {
    return true;
}
#else
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool hasDisplay() {
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}
#endif
} // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    QApplication::setApplicationName(kApplicationTitle);
    presetScaleToFit(TMainForm::kClientSize);
    SafeApplication application(argc, argv);
    installAccessibleInterfaces();
#ifdef _WIN32
    // Checks the preset with the frame Windows gives. Not on Linux: there a scale changed once Qt runs
    // (the first moment Linux tells the work area) takes the window off the accessibility bus, so screen
    // readers lose it; the placement rules alone apply there.
    scaleToFitScreen(TMainForm::kClientSize);
#endif
    TMainForm window;
    MainForm = &window;
    exitAfterFirstPaintIfAsked(&window);
    keepWindowOnScreen(window);
    window.show();
    application.exec();
    return 0;
}
