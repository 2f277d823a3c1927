#pragma once

#include <QApplication>

// The application object. Every handler of ours catches its own failures; a failure that still
// escapes into event dispatch is shown in the error dialog here, as a last resort.
class SafeApplication : public QApplication {
    Q_OBJECT
public:
    SafeApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};
