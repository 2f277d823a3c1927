#pragma once

#include <QString>

#include <exception>

class QWidget;

// The text of the error dialog: the failure's message, with "." added when it is not empty and does
// not end with one, an empty line, and the two lines that say what the buttons do.
QString composeErrorText(const QString& message);

// Shows the modal error dialog over `parent`. "OK" (also Escape and closing the dialog) returns and the
// program goes on; "Abort" ends the program at once with exit code 0. While one error dialog is up, a
// further failure is only written to standard error.
void showErrorDialog(QWidget* parent, const QString& message);

// Runs one event handler. A failure that escapes it goes to the error dialog and goes no further, so no
// exception unwinds through Qt's frames.
template <class Handler> void runHandler(QWidget* dialogParent, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        showErrorDialog(dialogParent, QString::fromUtf8(failure.what()));
    } catch (...) {
        showErrorDialog(dialogParent, QStringLiteral("Unknown exception"));
    }
}
