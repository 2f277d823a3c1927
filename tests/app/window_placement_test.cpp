// The window on screens of chosen sizes: the offscreen platform's screen is reconfigured for each case.
#include "main_form.h"
#include "window_placement.h"
#include "window_scale.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Gives the offscreen platform's screen another size for as long as it lives. The platform takes its
// configuration through two functions it hands out by name.
class OffscreenScreenSize {
public:
    // `scale`: the screen's scale, 1.5 for 150 %.
    explicit OffscreenScreenSize(QSize size, qreal scale = 1) : saved_(configuration()) {
        QJsonArray screens = saved_["screens"].toArray();
        QJsonObject screen = screens.first().toObject();
        screen["width"] = size.width();
        screen["height"] = size.height();
        // Qt scales the offscreen screen by its logical dots per inch over 96, as it scales Windows' screens.
        screen["logicalDpi"] = 96 * scale;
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

namespace {
struct ScaleCase {
    const char* name;
    QSize workArea; // in physical pixels
    qreal screenScale;
    bool fits;
};

// The offscreen platform knows no taskbar: a screen the size of the work area stands for one with it. Its
// frame is thinner than Windows' (2 pixels a side), so a 1366 x 768 screen with a 40-pixel taskbar holds
// the window here; the frames of Windows are the next test's.
const ScaleCase kScaleCases[] = {
    {"1920 x 1080 at 100 %: fits, nothing scaled", {1920, 1080}, 1, true},
    {"1920 x 1080 at 150 % with a taskbar of 48 logical pixels", {1920, 1080 - 72}, 1.5, false},
    {"1280 x 720 with a 48-pixel taskbar", {1280, 720 - 48}, 1, false},
    {"1366 x 768 with a 40-pixel taskbar: fits with this frame", {1366, 768 - 40}, 1, true},
    {"1024 x 600", {1024, 600}, 1, false},
};
} // namespace

// As the program starts: scaled to fit before the window is made, then placed by the rules above.
TEST(WindowPlacement, ScalesDownJustEnoughThatTheWholeWindowLiesInTheWorkArea) {
    for (const ScaleCase& scaleCase : kScaleCases) {
        SCOPED_TRACE(scaleCase.name);
        OffscreenScreenSize screenSize(scaleCase.workArea, scaleCase.screenScale);
        const qreal fit = scaleToFitScreen(TMainForm::kClientSize);
        {
            TMainForm form;
            keepWindowOnScreen(form);
            form.show();
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            const QRect frame = form.frameGeometry();
            EXPECT_EQ(form.geometry().size(), TMainForm::kClientSize) << "the layout itself never changes";
            EXPECT_TRUE(available.contains(frame)) << "frame and status line inside the work area";
            if (scaleCase.fits) {
                EXPECT_EQ(fit, 1.0);
                EXPECT_EQ(form.geometry().left(), 712);
            } else {
                EXPECT_LT(fit, 1.0);
                // Just enough: one hundredth more and the frame would reach past the area on one side.
                const qreal filled = std::max(qreal(frame.width()) / available.width(),
                                              qreal(frame.height()) / available.height());
                EXPECT_GT(filled, 0.98) << fit;
            }
        }
        resetScaleToFit();
    }
}

// The scale for Windows' own frame (31 pixels above the client area and 8 at the other sides at 100 %,
// about 744 pixels high in all) on the work areas where the status line was cut off or hidden, in
// logical pixels.
TEST(WindowScale, ScalesJustEnoughForWindowsFrameOnTheScreensThatCutTheStatusLine) {
    const QMargins windowsFrame(8, 31, 8, 8);
    const struct {
        const char* name;
        QSize workArea;
        qreal scale;
    } cases[] = {
        {"1920 x 1080 at 150 %, 48-pixel taskbar", {1280, 720 - 48}, 0.89},
        {"1280 x 720, 48-pixel taskbar", {1280, 720 - 48}, 0.89},
        {"1366 x 768, 40-pixel taskbar", {1366, 768 - 40}, 0.97},
        {"1920 x 1080, 48-pixel taskbar: fits", {1920, 1080 - 48}, 1.0},
        {"exactly the window with its frame: fits", {565 + 16, 705 + 39}, 1.0},
        {"too narrow rather than too low", {500, 1000}, 0.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qreal scale = scaleToFit(TMainForm::kClientSize, windowsFrame, c.workArea);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        const QSize scaled = (QSizeF(TMainForm::kClientSize) * scale).toSize().grownBy(windowsFrame);
        EXPECT_LE(scaled.height(), c.workArea.height());
        EXPECT_LE(scaled.width(), c.workArea.width());
    }
}
