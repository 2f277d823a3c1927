/*
 * Shows a failure in a modal box that lets the user carry on or end the program at once. A failure
 * that arrives while the box is open goes to stderr instead of opening a second one.
 */
#include "error_dialog.h"

#include "application_title.h"
#include "base/errors.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {
const QString kPressOkLine = "Press OK to ignore and risk data corruption.";
const QString kPressAbortLine = "Press Abort to kill the program.";

bool g_dialogShown = false;
} // namespace

QString composeErrorText(const QString& message) {
    return QString::fromStdString(messageWithFullStop(message.toStdString())) + "\n\n" + kPressOkLine + "\n" +
           kPressAbortLine;
}

void showErrorDialog(QWidget* parent, const QString& message) {
    // The dialog runs an event loop of its own, in which a further failure may arrive.
    if (g_dialogShown) {
        std::fprintf(stderr, "Quovix: %s\n", message.toLocal8Bit().constData());
        return;
    }
    g_dialogShown = true;
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, composeErrorText(message),
                    QMessageBox::Ok | QMessageBox::Abort, parent);
    // Otherwise Qt would guess the format, and a message with tags in it could be shown as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and closing the box count as OK, so only Abort itself ends the program.
    box.setEscapeButton(QMessageBox::Ok);
    const int answer = box.exec();
    g_dialogShown = false;
    if (answer == QMessageBox::Abort) {
        // _Exit runs no destructors or exit handlers and need not flush streams, so buffered
        // output is written first.
        std::fflush(nullptr);
        std::_Exit(0);
    }
}
