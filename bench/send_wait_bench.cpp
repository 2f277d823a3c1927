// A Send the user waits on, through the real main window (run it under a virtual X server):
//   send_wait_bench cancel         one table row per phase: ms from Escape to the window being usable
//   send_wait_bench grid <lines>   one table row: a head of <lines> header lines, from the click to the
//                                  grid filled and painted, and the peak RSS
// Loopback peers hold the exchange in each phase (see tests/support/stalled_exchange.h).
#include "bench_memory.h"
#include "scripted_server.h"
#include "stalled_exchange.h"

#include "completing_combo.h"
#include "key_value_grid.h"
#include "main_form.h"
#include "raw_text_view.h"
#include "status_line.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The body editor's text as the user would have typed a big body: lines of 100 characters.
QByteArray bigBody(std::size_t bytes) {
    const QByteArray line = QByteArray(99, 'b') + '\n';
    QByteArray text;
    text.reserve(qsizetype(bytes));
    while (std::size_t(text.size()) < bytes)
        text += line;
    return text;
}

// Escape arrives as a user's key would: posted from outside at a moment the window does not choose, and
// taken when the window next looks at its events.
double cancelMs(TMainForm& form, ExchangePhase phase) {
    StalledExchange stalled(phase);
    form.sendSettings = stalled.settings();
    form.RequestMethodCombo->setEditText(QString::fromStdString(stalled.method()));
    form.ContentMemo->setBody(stalled.body().empty() ? QByteArray() : bigBody(stalled.body().size()));
    form.RequestURLEdit->setText(QString::fromStdString(stalled.url()));
    std::atomic<Clock::time_point> escaped{};
    std::thread user([&] {
        std::this_thread::sleep_for(700ms);
        escaped = Clock::now();
        QCoreApplication::postEvent(form.RequestURLEdit,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    form.SendRequestBtnClick();
    const Clock::time_point usable = Clock::now();
    user.join();
    if (!form.statusText().contains(QLatin1String("Cancelled by the user"))) {
        std::fprintf(stderr, "not cancelled: %s\n", qPrintable(form.statusText()));
        return -1;
    }
    return msBetween(escaped, usable);
}

int runCancel(TMainForm& form) {
    const struct {
        ExchangePhase phase;
        const char* name;
    } phases[] = {
        {ExchangePhase::Resolving, "name resolution"},
        {ExchangePhase::Connecting, "connecting"},
        {ExchangePhase::TlsHandshake, "TLS handshake"},
        {ExchangePhase::Sending, "sending the body"},
        {ExchangePhase::Waiting, "waiting for the first byte"},
        {ExchangePhase::ReadingHead, "reading the head"},
        {ExchangePhase::ReadingBody, "reading the body (streaming)"},
    };
    for (const auto& p : phases)
        std::printf("| %s | %.1f |\n", p.name, cancelMs(form, p.phase));
    return 0;
}

int runGrid(TMainForm& form, int lines) {
    std::string head = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < lines; ++i)
        head += "X-Name-" + std::to_string(i) + ": v" + std::to_string(i) + "\r\n";
    ScriptedServer server(head + "Content-Length: 0\r\n\r\n");
    form.RequestURLEdit->setText(QString::fromStdString(server.url()));
    form.ResponsePageControl->setCurrentWidget(form.ResHeaderTab);
    QCoreApplication::processEvents();

    Clock::time_point gridStarted{}, gridFilled{};
    // The first row takes the placeholder row; the second is the first one inserted.
    QObject::connect(form.HeaderResValueEditor->model(), &QAbstractItemModel::rowsInserted, &form, [&] {
        if (gridStarted == Clock::time_point{}) gridStarted = Clock::now();
    });
    QObject::connect(form.StatusBar, &QStatusBar::messageChanged, &form, [&](const QString& text) {
        if (text.startsWith(QLatin1String("Status : "))) gridFilled = Clock::now();
    });
    const Clock::time_point clicked = Clock::now();
    form.SendRequestBtnClick();
    QCoreApplication::processEvents();
    form.HeaderResValueEditor->viewport()->repaint();
    const Clock::time_point painted = Clock::now();
    if (form.HeaderResValueEditor->rowCount() != lines + 1) {
        std::fprintf(stderr, "the grid has %d rows\n", form.HeaderResValueEditor->rowCount());
        return 1;
    }
    std::printf("| %d | %.0f | %.0f | %.0f | %.0f | %.0f |\n", lines, msBetween(clicked, gridStarted),
                msBetween(gridStarted, gridFilled), msBetween(gridFilled, painted),
                msBetween(clicked, painted), peakRssMb());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    const bool cancel = argc == 2 && std::strcmp(argv[1], "cancel") == 0;
    const bool grid = argc == 3 && std::strcmp(argv[1], "grid") == 0;
    if (!cancel && !grid) {
        std::fprintf(stderr, "usage: %s cancel | grid <lines>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    TMainForm form;
    MainForm = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
    const int result = cancel ? runCancel(form) : runGrid(form, std::atoi(argv[2]));
    MainForm = nullptr;
    return result;
}
