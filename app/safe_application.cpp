/*
 * Delivers every event inside runHandler; a delivery cut short by an exception leaves the result
 * false.
 */
#include "safe_application.h"

#include "error_dialog.h"
#include "main_form.h"

bool SafeApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runHandler(MainForm, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
