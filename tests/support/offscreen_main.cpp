// Test main for window tests: one application object, as the program makes it, for the whole run, offscreen.
#include "accessible_interfaces.h"
#include "application_title.h"
#include "safe_application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SafeApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    installAccessibleInterfaces();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
