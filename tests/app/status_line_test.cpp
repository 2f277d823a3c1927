// The status line during a Send: the message and the progress text side by side, never one over the
// other, the message whole whenever the bar holds both.
#include "shown_main_form.h"
#include "stalled_exchange.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>

namespace {
using namespace std::chrono_literals;
using StatusLineDuringASend = ShownMainForm;

constexpr QChar kEllipsis(0x2026);

// What the status line showed at one moment.
struct StatusSeen {
    QString message, shownMessage, progress, shownProgress;
    QRect messageRect, progressRect;
};

StatusSeen look(const StatusLine& line) {
    StatusSeen seen{line.currentMessage(), line.shownMessage(), {}, {}, line.messageRect(), {}};
    if (const auto* label = line.findChild<QLabel*>("SendProgressLabel"); label && !label->isHidden()) {
        seen.progress = label->accessibleName();
        seen.shownProgress = label->text();
        seen.progressRect = label->geometry();
    }
    return seen;
}

// The text itself, or a beginning of it followed by "…".
bool isWholeOrCut(const QString& shown, const QString& text) {
    return shown == text || (shown.endsWith(kEllipsis) && text.startsWith(shown.chopped(1)));
}

// The progress whole, or its detail cut with "…" before its ending (from the first " · ": the elapsed
// time and "Escape cancels"), or the ending alone where the room holds no more (a wider font, as under
// Wine).
bool isProgressWholeOrCut(const QString& shown, const QString& text) {
    const QString ending = text.mid(text.indexOf(" \u00B7 "));
    return shown == text || shown == ending ||
           (shown.endsWith(ending) &&
            isWholeOrCut(shown.chopped(ending.size()), text.chopped(ending.size())));
}

// `url` padded with a fragment, which is never sent, to `length` characters.
QString urlOfLength(const std::string& url, int length) {
    QString padded = QString::fromStdString(url) + "#";
    while (padded.size() < length)
        padded += QChar(char16_t(u'a' + padded.size() % 26));
    return padded;
}
} // namespace

TEST_F(StatusLineDuringASend, MessageAndProgressNeverOverlap) {
    const struct {
        const char* name;
        int urlLength; // 0: the server's own URL
        bool wholeMessage;
    } cases[] = {
        {"the server's URL: the message whole, the progress takes the rest", 0, true},
        {"60 characters", 60, false},
        {"200 characters", 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StalledExchange stalled(ExchangePhase::Waiting);
        form.sendSettings = stalled.settings();
        form.RequestURLEdit->setText(c.urlLength ? urlOfLength(stalled.url(), c.urlLength)
                                                 : QString::fromStdString(stalled.url()));
        StatusSeen seen;
        QTimer::singleShot(800ms, &form, [&] { seen = look(*form.StatusBar); });
        QTimer::singleShot(1000ms, &form, [this] { QTest::keyClick(form.RequestURLEdit, Qt::Key_Escape); });
        QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);

        ASSERT_TRUE(seen.progress.startsWith("Waiting for the answer")) << seen.progress.toStdString();
        EXPECT_EQ(seen.message.toStdString(),
                  ("Sending GET Request to " + form.RequestURLEdit->text() + " ...").toStdString());
        const QRect bar = form.StatusBar->rect();
        EXPECT_TRUE(bar.contains(seen.messageRect) && bar.contains(seen.progressRect));
        EXPECT_LT(seen.messageRect.right(), seen.progressRect.left())
            << "the message ends before the progress";
        const QFontMetrics metrics = form.StatusBar->fontMetrics();
        EXPECT_LE(metrics.horizontalAdvance(seen.shownMessage), seen.messageRect.width());
        EXPECT_LE(metrics.horizontalAdvance(seen.shownProgress), seen.progressRect.width());
        EXPECT_TRUE(isProgressWholeOrCut(seen.shownProgress, seen.progress))
            << seen.shownProgress.toStdString();
        EXPECT_GE(seen.progressRect.width(), StatusLine::kProgressLeastWidth);
        if (c.wholeMessage) {
            EXPECT_EQ(seen.shownMessage.toStdString(), seen.message.toStdString());
        } else {
            EXPECT_TRUE(seen.shownMessage.endsWith(kEllipsis)) << seen.shownMessage.toStdString();
            EXPECT_TRUE(isWholeOrCut(seen.shownMessage, seen.message));
            const QString ending = seen.progress.mid(seen.progress.indexOf(" \u00B7 "));
            EXPECT_TRUE(seen.shownProgress.endsWith(ending)) << "the elapsed time and Escape in sight";
            EXPECT_LE(seen.progressRect.width(),
                      std::max(StatusLine::kProgressLeastWidth, metrics.horizontalAdvance(ending) + 1))
                << "only its least room";
        }
        EXPECT_EQ(form.StatusBar->findChild<QLabel*>("SendProgressLabel"), nullptr) << "gone with the Send";
        EXPECT_EQ(form.StatusBar->shownMessage().toStdString(), form.statusText().toStdString())
            << "the outcome has the whole bar";
    }
}

// Texts that fit side by side both show whole, the progress at the right end.
TEST(StatusLine, ShortTextsShowWholeSideBySide) {
    StatusLine line(nullptr);
    line.setGeometry(0, 0, 565, 23);
    line.showMessage("Status : 200 OK");
    line.showProgress("Building the JSON tree: 34 % of 1.0 GB", " \u00B7 0:02 \u00B7 Escape cancels");
    const StatusSeen seen = look(line);
    EXPECT_EQ(seen.shownMessage.toStdString(), seen.message.toStdString());
    EXPECT_EQ(seen.shownProgress.toStdString(), seen.progress.toStdString());
    EXPECT_LT(seen.messageRect.right(), seen.progressRect.left());
    EXPECT_GT(seen.progressRect.right(), 565 - 12);
    line.hideProgress();
    EXPECT_EQ(line.findChild<QLabel*>("SendProgressLabel"), nullptr);
    EXPECT_EQ(line.messageRect().width(), 565 - 12) << "the message has the whole bar again";
}

// However little room the progress has, its ending (the elapsed time and how to cancel) stays in sight:
// the detail before it is cut first.
TEST(StatusLine, AShortRoomCutsTheProgressDetailBeforeItsEnding) {
    const QString detail = "Receiving the body: 1023.5 MB, nothing more for 0:42";
    const QString ending = " \u00B7 1:05:02 \u00B7 Escape cancels";
    StatusLine line(nullptr);
    line.setGeometry(0, 0, 565, 23);
    for (const int messageLength : {10, 60, 400}) {
        SCOPED_TRACE(messageLength);
        line.showMessage(QString(messageLength, u'm'));
        line.showProgress(detail, ending);
        const StatusSeen seen = look(line);
        EXPECT_EQ(seen.progress, detail + ending) << "a screen reader reads it whole";
        EXPECT_TRUE(isProgressWholeOrCut(seen.shownProgress, detail + ending))
            << seen.shownProgress.toStdString();
        EXPECT_LE(line.fontMetrics().horizontalAdvance(seen.shownProgress), seen.progressRect.width());
        EXPECT_LT(seen.messageRect.right(), seen.progressRect.left());
    }
    line.hideProgress();
}

// A message cut with "…" is whole on hover and for screen readers; a whole one has no tooltip.
TEST(StatusLine, ACutMessageIsWholeInItsTooltipAndForScreenReaders) {
    QWidget window;
    window.resize(565, 23);
    auto* line = new StatusLine(&window);
    line->setGeometry(0, 0, 565, 23);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString longMessage = "Request Unsuccessful Error : EHTTPClient: Chunk too big: Got " +
                                QString(200, u'f') + " from a host with a long name";
    const struct {
        const char* name;
        QString message;
        bool cut;
    } cases[] = {{"a short message", "Status : 200 OK", false}, {"a long message", longMessage, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->showMessage(c.message);
        EXPECT_EQ(line->shownMessage() != c.message, c.cut);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description), c.message);
        const QPoint at = line->messageRect().center();
        QHelpEvent help(QEvent::ToolTip, at, line->mapToGlobal(at));
        QApplication::sendEvent(line, &help);
        EXPECT_EQ(QToolTip::isVisible(), c.cut);
        if (c.cut) {
            EXPECT_EQ(QToolTip::text(), c.message);
        }
    }
    QToolTip::hideText();
}
