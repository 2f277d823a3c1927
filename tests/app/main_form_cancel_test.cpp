// A running Send on the real window: input meanwhile is dropped, Escape and closing cancel it, progress
// shows.
#include "completing_combo.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "raw_text_view.h"
#include "shown_main_form.h"
#include "stalled_exchange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <chrono>

namespace {
using namespace std::chrono_literals;
using RunningSend = ShownMainForm;

// Only the start of the status text, because a body cut off midway adds its byte count after it.
const QString kCancelled = "Request Unsuccessful Error : Cancelled by the user; ";

// The click on Send returns only once the exchange has ended, so Escape must be scheduled before
// that click; the timer then fires from the events handled during the Send. With target as the
// context object, the shot is dropped if the widget goes first.
void pressEscapeAfter(std::chrono::milliseconds delay, QWidget* target) {
    QTimer::singleShot(delay, target, [target] { QTest::keyClick(target, Qt::Key_Escape); });
}

// Posting puts the events in the queue, where the running Send meets them as it would real input;
// QTest::mouseClick would deliver them directly. On the release no button is held any more, hence
// NoButton as the state. The event queue owns and deletes what is posted.
void postClick(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            target, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::NoModifier));
}

// A line edit inserts the text carried by the press. The key code stays Key_X whatever text is
// passed, so "x" keeps the two in agreement.
void postTyping(QWidget* target, const QString& text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(target, new QKeyEvent(type, Qt::Key_X, Qt::NoModifier, text));
}

// An angle delta of -120 is one notch towards the user, which makes a plain combo box step to its
// next entry.
void postWheel(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    QCoreApplication::postEvent(target, new QWheelEvent(centre, target->mapToGlobal(centre), QPoint(),
                                                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                                        Qt::NoScrollPhase, false));
}
} // namespace

TEST_F(RunningSend, EscapeCancelsInEveryPhaseAndKeepsTheTypedRequest) {
    const ExchangePhase phases[] = {ExchangePhase::Resolving,    ExchangePhase::Connecting,
                                    ExchangePhase::TlsHandshake, ExchangePhase::Sending,
                                    ExchangePhase::Waiting,      ExchangePhase::ReadingHead,
                                    ExchangePhase::ReadingBody};
    // One window serves all seven phases, so each round also shows that a cancelled Send leaves
    // the form able to start the next.
    for (const ExchangePhase phase : phases) {
        SCOPED_TRACE(describeProgress({phase}));
        StalledExchange stalled(phase);
        const QString url = QString::fromStdString(stalled.url());
        // Each stall comes with its own settings, method, body and URL, and all of them have to be
        // in the form before the click that starts the Send.
        form.sendSettings = stalled.settings();
        form.RequestMethodCombo->setEditText(QString::fromStdString(stalled.method()));
        form.ContentMemo->setBody(QByteArray::fromStdString(stalled.body()));
        form.RequestURLEdit->setText(url);
        pressEscapeAfter(400ms, form.RequestURLEdit);
        QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);

        EXPECT_TRUE(form.statusText().startsWith(kCancelled)) << form.statusText().toStdString();
        EXPECT_EQ(form.RequestURLEdit->text(), url);
        EXPECT_EQ(form.JsonTreeView->rowCount(), 0u) << "no tree from a cut body";
        // In this phase a complete head and a part of the body have arrived, and cancelling must
        // not throw them away: the raw view and the header grid still show them.
        if (phase == ExchangePhase::ReadingBody) {
            const QByteArray raw = form.RawResponseMemo->text();
            EXPECT_TRUE(raw.startsWith("data: x\r\ndata: x")) << raw.toStdString();
            EXPECT_EQ(form.HeaderResValueEditor->rowCount(), 2);
            // The byte count is worked out from the raw view: occurrences of "data: x" times the
            // length of one streamed piece. This holds as long as kStreamData contains that text
            // exactly once and the pieces arrive whole.
            const auto bodyBytes =
                raw.count("data: x") * std::char_traits<char>::length(StalledExchange::kStreamData);
            EXPECT_TRUE(
                form.statusText().endsWith(QString(" %1 bytes of the body had arrived.").arg(bodyBytes)))
                << form.statusText().toStdString();
        }
    }
}

TEST_F(RunningSend, InputDuringTheSendIsDroppedNotReplayed) {
    StalledExchange stalled(ExchangePhase::Waiting);
    const QString url = QString::fromStdString(stalled.url());
    form.sendSettings = stalled.settings();
    form.RequestMethodCombo->setEditText("POST");
    form.RequestURLEdit->setText(url);
    form.ContentMemo->insertText("once");
    // Fires 300 ms before the Escape, in the middle of the Send. Each event would leave its own
    // trace if it were replayed: the click a second POST, the typing an extra x in the URL or the
    // body, the wheel another method.
    QTimer::singleShot(200ms, &form, [this] {
        postClick(form.SendRequestBtn);
        postTyping(form.RequestURLEdit, "x");
        postTyping(form.ContentMemo, "x");
        postWheel(form.RequestMethodCombo);
    });
    pressEscapeAfter(500ms, form.RequestURLEdit);
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    QTest::qWait(300); // anything still queued would act now

    EXPECT_TRUE(form.statusText().startsWith(kCancelled))
        << "no second Send: " << form.statusText().toStdString();
    EXPECT_EQ(form.RequestURLEdit->text(), url);
    EXPECT_EQ(form.RequestMethodCombo->currentText(), "POST");
    EXPECT_EQ(form.ContentMemo->text(), "once");
    const std::string received = stalled.received();
    EXPECT_EQ(received.find("POST "), 0u);
    // The search starts at 1 to step over the request found at 0, so a hit could only be a
    // repeated one.
    EXPECT_EQ(received.find("POST ", 1), std::string::npos) << "the POST reached the server once";
}

TEST_F(RunningSend, ShowsProgressAndABusyCursorBesideTheStatusText) {
    StalledExchange stalled(ExchangePhase::Waiting);
    form.sendSettings = stalled.settings();
    form.RequestURLEdit->setText(QString::fromStdString(stalled.url()));
    // Filled in by the timers during the Send and checked after it, when the label and the cursor
    // are already gone. The defaults are values that fail: a timer that never fired would leave
    // earlyLabel true and the cursor an arrow.
    struct Seen {
        bool earlyLabel = true;
        QString label, status;
        Qt::CursorShape cursor = Qt::ArrowCursor;
    } seen;
    // Looked up afresh on each call, since the label exists only for a part of the Send and a kept
    // pointer would outlive it.
    const auto label = [this] { return form.StatusBar->findChild<QLabel*>("SendProgressLabel"); };
    // The two samples lie on either side of the half second after which progress appears, at 250
    // and 800 ms, and the Escape at 1000 ms comes after both.
    QTimer::singleShot(250ms, &form, [&] { seen.earlyLabel = label() != nullptr; });
    QTimer::singleShot(800ms, &form, [&] {
        // The whole text; the label shows as much of it as the room beside the message holds.
        if (QLabel* shown = label(); shown && shown->isVisible()) seen.label = shown->accessibleName();
        seen.status = form.statusText();
        if (const QCursor* cursor = QApplication::overrideCursor()) seen.cursor = cursor->shape();
    });
    pressEscapeAfter(1000ms, form.RequestURLEdit);
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);

    EXPECT_FALSE(seen.earlyLabel) << "nothing before half a second";
    // Sampled at 800 ms, so the clock has not reached its first second.
    EXPECT_TRUE(seen.label.startsWith("Waiting for the answer \u00B7 0:00")) << seen.label.toStdString();
    EXPECT_TRUE(seen.label.endsWith("Escape cancels"));
    EXPECT_EQ(seen.status, QString::fromStdString("Sending GET Request to " + stalled.url() + " ..."));
    EXPECT_EQ(seen.cursor, Qt::WaitCursor);
    EXPECT_EQ(label(), nullptr) << "the progress goes with the Send";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RunningSend, ClosingTheWindowCancelsTheSendThenCloses) {
    StalledExchange stalled(ExchangePhase::ReadingBody);
    form.sendSettings = stalled.settings();
    form.RequestURLEdit->setText(QString::fromStdString(stalled.url()));
    // close() runs from inside the Send. When the click returns, both effects must be complete:
    // the Send has ended with the same message as after Escape, and the window is hidden.
    QTimer::singleShot(400ms, &form, [this] { form.close(); });
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    EXPECT_TRUE(form.statusText().startsWith(kCancelled));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(RunningSend, AnAnswerPastTheCeilingEndsTheSendAndLeavesTheWindowUsable) {
    using S = ScriptedServer;
    // The head names no length, so the size cannot be refused in advance; the bytes have to be
    // counted as they come in.
    ScriptedServer server(
        {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\n\r\n"), S::stream(std::string(4096, 'a'), 0ms)});
    // 1 << 20 is 1048576, the figure in the message below, and equals 256 of the 4096-byte pieces.
    // What had arrived by then is dropped, not shown cut as after an Escape.
    form.sendSettings.responseCeiling = 1 << 20;
    const QString url = QString::fromStdString(server.url());
    form.RequestURLEdit->setText(url);
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);
    EXPECT_EQ(form.statusText(),
              "Request Unsuccessful Error : EOutOfMemory: The answer is larger than 1048576 bytes, "
              "the most Quovix holds for one answer; it was dropped.");
    EXPECT_EQ(form.RequestURLEdit->text(), url);
    EXPECT_TRUE(form.RawResponseMemo->isEmpty());
    QTest::keyClicks(form.RequestURLEdit, "x");
    EXPECT_EQ(form.RequestURLEdit->text(), url + "x") << "input acts again";
}

TEST_F(RunningSend, EscapeWhileTheTreeIsBuiltKeepsTheOtherViewsAndSaysSo) {
    using S = ScriptedServer;
    // Long enough to parse that Escape comes while it runs, even on a fast machine.
    std::string body = "[";
    // The shift binds tighter than the comparison, so this runs 8388608 times. At two bytes a
    // time, plus the opening bracket and the closing "1]", the body is 16777219 bytes long.
    for (int i = 0; i < 8 << 20; ++i)
        body += "1,";
    // A last element without a comma keeps the array valid JSON, so that the Escape is the only
    // reason for a missing tree.
    body += "1]";
    ScriptedServer server(
        {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body)});
    form.RequestURLEdit->setText(QString::fromStdString(server.url()));
    // The raw view is filled while the tree's parse runs, and the window waits for the parse only then.
    QTimer escapeOnceRawIsShown;
    // Polling for the filled view replaces a guessed delay, which would depend on the speed of the
    // machine. The timer stops before the key press, so that only one Escape is sent even if
    // events are handled during it.
    QObject::connect(&escapeOnceRawIsShown, &QTimer::timeout, &form, [&] {
        if (form.RawResponseMemo->isEmpty()) return;
        escapeOnceRawIsShown.stop();
        QTest::keyClick(form.RequestURLEdit, Qt::Key_Escape);
    });
    escapeOnceRawIsShown.start(1);
    QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton);

    EXPECT_EQ(
        form.statusText(),
        "The request was successful. Status : 200 OK The JSON tree was not built: cancelled by the user.");
    EXPECT_EQ(form.JsonTreeView->rowCount(), 0u);
    // The answer had arrived whole before the Escape, which therefore may cost only the tree: the
    // raw view holds every byte and the grid both header lines.
    EXPECT_EQ(form.RawResponseMemo->document().size(), qint64(body.size()));
    EXPECT_EQ(form.HeaderResValueEditor->rowCount(), 2);
    QTest::keyClicks(form.RequestURLEdit, "x");
    EXPECT_TRUE(form.RequestURLEdit->text().endsWith("x")) << "input acts again";
}
