#pragma once

#include "file_dialog.h"
#include "main_form.h"
#include "qt_printers.h"
#include "status_line.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>

#include <gtest/gtest.h>

// Takes the addresses the window hands to the desktop, so that no test starts a browser or mailer.
class DesktopAddressSink : public QObject {
    Q_OBJECT
public:
    DesktopAddressSink() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopAddressSink() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }

private:
    static constexpr const char* kSchemes[] = {"https", "mailto"};
};

// The main window as the user meets it at start: created, shown and active (offscreen). Its file
// dialogs answer "cancel" unless a test chooses otherwise, and links go to `addresses`.
class ShownMainForm : public ::testing::Test {
protected:
    ShownMainForm() {
        MainForm = &form;
        const auto cancel = [](const FileDialog&) { return std::optional<QString>(); };
        form.OpenDialog1->setChooser(cancel);
        form.SaveDialog1->setChooser(cancel);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    ~ShownMainForm() override { MainForm = nullptr; }

    DesktopAddressSink addresses;
    TMainForm form;
};
