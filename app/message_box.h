#pragma once

class QString;
class QWidget;

// The program's message box: modal, captioned with the program's title, no icon, one "OK" button.
// Returns when the user has closed it.
void showMessageBox(QWidget* parent, const QString& text);
