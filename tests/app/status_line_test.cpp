// The status line during a Send: the message and the progress text side by side, never one over the
// other, the message whole whenever the bar holds both.
#include "shown_main_form.h"
#include "stalled_exchange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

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
        EXPECT_TRUE(isWholeOrCut(seen.shownProgress, seen.progress)) << seen.shownProgress.toStdString();
        EXPECT_GE(seen.progressRect.width(), StatusLine::kProgressLeastWidth);
        if (c.wholeMessage) {
            EXPECT_EQ(seen.shownMessage.toStdString(), seen.message.toStdString());
        } else {
            EXPECT_TRUE(seen.shownMessage.endsWith(kEllipsis)) << seen.shownMessage.toStdString();
            EXPECT_TRUE(isWholeOrCut(seen.shownMessage, seen.message));
            EXPECT_EQ(seen.progressRect.width(), StatusLine::kProgressLeastWidth) << "only its least room";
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
    line.showProgress("Building the JSON tree: 34 % of 1.0 GB \u00B7 0:02 \u00B7 Escape cancels");
    const StatusSeen seen = look(line);
    EXPECT_EQ(seen.shownMessage.toStdString(), seen.message.toStdString());
    EXPECT_EQ(seen.shownProgress.toStdString(), seen.progress.toStdString());
    EXPECT_LT(seen.messageRect.right(), seen.progressRect.left());
    EXPECT_GT(seen.progressRect.right(), 565 - 12);
    line.hideProgress();
    EXPECT_EQ(line.findChild<QLabel*>("SendProgressLabel"), nullptr);
    EXPECT_EQ(line.messageRect().width(), 565 - 12) << "the message has the whole bar again";
}
