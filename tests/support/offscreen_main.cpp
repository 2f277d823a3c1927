// Test main for window tests: one QApplication for the whole run, offscreen.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quovix");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
