// A Send whose JSON answer is costly to hold as a tree, one case per run so that peak memory is its own:
//   bad_json_bench numbers|string|escaped-string <megabytes>
//   bad_json_bench keys|nesting <count>
// numbers: an array of one-byte numbers; string: one string; escaped-string: one string of "\n"
// escapes; keys: an object with that many keys; nesting: that many arrays, each inside the last.
// A child process serves the body from 127.0.0.1; the real main window, shown, sends a GET to it
// through SendRequestBtnClick() with the program's own memory ceiling, then the tree's tab is shown
// and painted. Prints one table row: the body, what the user got (the tree's rows or the message the
// error dialog would show), the time from the click until the window took input again and until the
// tree was painted, the longest time the window went without handling its events (painting, Escape)
// meanwhile, and the peak RSS. Run it under a virtual X server (bench/bad_json_bench.sh does).
#include "bench_memory.h"
#include "send_bench_server.h"

#include "base/errors.h"
#include "json_tree_control.h"
#include "main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::string repeated(const std::string& text, std::size_t times) {
    std::string result;
    result.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// The body of `shape` for `amount` (megabytes or a count).
std::function<std::string()> bodyMaker(const std::string& shape, double amount) {
    const auto bytes = std::size_t(amount * 1024 * 1024);
    const auto count = std::size_t(amount);
    if (shape == "numbers") return [bytes] { return "[" + repeated("1,", bytes / 2 - 1) + "1]"; };
    if (shape == "string") return [bytes] { return "\"" + std::string(bytes - 2, 's') + "\""; };
    if (shape == "escaped-string") return [bytes] { return "\"" + repeated("\\n", bytes / 2 - 1) + "\""; };
    if (shape == "keys")
        return [count] {
            std::string body = "{";
            for (std::size_t i = 0; i < count; ++i)
                body += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
            return body + "}";
        };
    if (shape == "nesting") return [count] { return repeated("[", count) + "1" + repeated("]", count); };
    return nullptr;
}

double since(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const std::function<std::string()> makeBody =
        argc == 3 ? bodyMaker(argv[1], std::atof(argv[2])) : nullptr;
    if (!makeBody) {
        std::fprintf(stderr, "usage: %s numbers|string|escaped-string <megabytes> | keys|nesting <count>\n",
                     argv[0]);
        return 2;
    }
    // Forked before Qt starts any thread; the body lives in the child only.
    LoopbackJsonServer server(makeBody);

    QApplication app(argc, argv);
    TMainForm form;
    MainForm = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
    form.RequestURLEdit->setText(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    form.ResponsePageControl->setCurrentWidget(form.JsonResponseTab);
    QCoreApplication::processEvents();

    // The window's longest time without handling its events during the Send: how long it looked frozen.
    QElapsedTimer sinceEvents;
    double longestGap = 0;
    QTimer eventWatch;
    QObject::connect(&eventWatch, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, since(sinceEvents));
        sinceEvents.restart();
    });
    eventWatch.start(5);

    QElapsedTimer clock;
    clock.start();
    sinceEvents.start();
    std::string outcome;
    try {
        form.SendRequestBtnClick();
        outcome = "tree of " + std::to_string(form.JsonTreeView->rowCount()) + " rows";
    } catch (const QuovixError& error) { // the window's error dialog would show it
        outcome = error.kindAndMessage();
    }
    const double returned = since(clock);
    longestGap = std::max(longestGap, since(sinceEvents));
    eventWatch.stop();
    QCoreApplication::processEvents();
    form.JsonTreeView->viewport()->repaint();
    const double painted = since(clock);

    const double bodyMb = double(server.bodySize()) / (1024.0 * 1024.0);
    const double peak = peakRssMb();
    std::printf("| %s %s | %.0f | %s | %.0f | %.0f | %.0f | %.0f | %.2f |\n", argv[1], argv[2], bodyMb,
                outcome.c_str(), returned, longestGap, painted, peak, peak / bodyMb);
    MainForm = nullptr;
    return 0;
}
