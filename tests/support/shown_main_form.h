#pragma once

#include "main_form.h"
#include "qt_printers.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

// The main window as the user meets it at start: created, shown and active (offscreen).
class ShownMainForm : public ::testing::Test {
protected:
    ShownMainForm() {
        MainForm = &form;
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    ~ShownMainForm() override { MainForm = nullptr; }

    TMainForm form;
};
