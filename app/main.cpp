#include "main_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quovix");
    TMainForm window;
    window.show();
    return app.exec();
}
