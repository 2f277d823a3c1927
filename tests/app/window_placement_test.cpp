// The window on screens of chosen sizes: the offscreen platform's screen is reconfigured for each case.
#include "main_form.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <gtest/gtest.h>

namespace {
// Gives the offscreen platform's screen another size for as long as it lives. The platform takes its
// configuration through two functions it hands out by name.
class OffscreenScreenSize {
public:
    explicit OffscreenScreenSize(QSize size) : saved_(configuration()) {
        QJsonArray screens = saved_["screens"].toArray();
        QJsonObject screen = screens.first().toObject();
        screen["width"] = size.width();
        screen["height"] = size.height();
        screens.replace(0, screen);
        QJsonObject changed = saved_;
        changed["screens"] = screens;
        apply(changed);
    }
    ~OffscreenScreenSize() { apply(saved_); }

private:
    using Getter = QJsonObject (*)(QPlatformNativeInterface*);
    using Setter = void (*)(const QJsonObject&, QPlatformNativeInterface*);

    static QPlatformNativeInterface* native() { return QGuiApplication::platformNativeInterface(); }
    static QJsonObject configuration() {
        return reinterpret_cast<Getter>(native()->nativeResourceForIntegration("configuration"))(native());
    }
    static void apply(const QJsonObject& configuration) {
        reinterpret_cast<Setter>(native()->nativeResourceForIntegration("setConfiguration"))(configuration,
                                                                                             native());
        // The screen's new size reaches QScreen as a window system event.
        QCoreApplication::processEvents();
    }

    QJsonObject saved_;
};

struct ScreenCase {
    const char* name;
    QSize screen;
    // Where the client area's top-left belongs, given the frame's margins.
    QPoint (*expectedOrigin)(QSize screen, QMargins frame);
};

constexpr QSize kClient{565, 705};

const ScreenCase kScreenCases[] = {
    {"whole window fits: its fixed place", {1920, 1080}, [](QSize, QMargins) { return QPoint(712, 84); }},
    {"too low: up just enough",
     {1366, 768},
     [](QSize screen, QMargins frame) {
         return QPoint(712, screen.height() - frame.bottom() - kClient.height());
     }},
    {"too far right: left just enough",
     {1000, 900},
     [](QSize screen, QMargins frame) {
         return QPoint(screen.width() - frame.right() - kClient.width(), 84);
     }},
    {"taller than the screen: its top-left",
     {1024, 600},
     [](QSize, QMargins frame) { return QPoint(frame.left(), frame.top()); }},
};
} // namespace

TEST(WindowPlacement, KeepsTheFixedPlaceWhereTheWindowFitsElseMovesItOntoTheScreen) {
    for (const ScreenCase& screenCase : kScreenCases) {
        SCOPED_TRACE(screenCase.name);
        OffscreenScreenSize screenSize(screenCase.screen);
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(QPoint(), screenCase.screen));
        TMainForm form;
        keepWindowOnScreen(form);
        form.show();
        const QMargins frame = form.windowHandle()->frameMargins();
        EXPECT_FALSE(frame.isNull()); // the offscreen platform draws a frame, so it is accounted for
        EXPECT_EQ(form.geometry(), QRect(screenCase.expectedOrigin(screenCase.screen, frame), kClient));
        if (screenCase.screen.height() >= form.frameGeometry().height()) {
            EXPECT_TRUE(QRect(QPoint(), screenCase.screen).contains(form.frameGeometry()));
        }
    }
}
