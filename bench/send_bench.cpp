// The whole Send of a big JSON answer, one case per run so that peak memory belongs to it:
//   send_bench minified|pretty <megabytes> [length|chunked|close]
// A child process serves the body from 127.0.0.1 (with a Content-Length, chunked, or to the close of the
// connection); the real main window, shown, sends a GET to it through SendRequestBtnClick(), then each
// response tab is shown and painted. Then curl downloads the same answer from the same server into
// /dev/shm, the anchor the Send is measured against. Prints one table row: the time from the click to
// each step, the peak RSS and its ratio to the body, curl's time and the Send's time over it. Run it
// under a virtual X server (bench/send_bench.sh does).
#include "bench_memory.h"
#include "send_bench_server.h"

#include "base/errors.h"
#include "json_tree_control.h"
#include "key_value_grid.h"
#include "main_form.h"
#include "raw_text_view.h"
#include "status_line.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Milliseconds since the click at which each step of the Send was seen, from the window's own
// signals: the status line, the raw view's text and the tree's current row.
struct Steps {
    double exchanged = 0; // "Status : ..." set: the body is in memory and the header grid filled
    double rawSet = 0;    // the raw view holds the body
    double parsed = 0;    // the tree has taken the parsed document
    double treeShown = 0; // the success message follows the tree's expansion
    double returned = 0;  // SendRequestBtnClick() returned
    double rawPainted = 0;
    double treePainted = 0;
    double gridPainted = 0;
    double rssExchanged = 0; // resident MB at those points
    double rssRawSet = 0;
    double rssParsed = 0;
};

double since(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Shows the tab of `view` and paints it at once, as a click on the tab would.
void showAndPaint(TMainForm& form, QWidget* tab, QAbstractScrollArea* view) {
    form.ResponsePageControl->setCurrentWidget(tab);
    QCoreApplication::processEvents();
    view->viewport()->repaint();
}

// Opens the "data" member and its array, as a user looking at the records would, and paints it.
bool expandData(JsonTreeControl& view) {
    const JsonTreeRows& rows = view.rows();
    for (std::uint64_t row = 1; row < rows.rowCount(); ++row) {
        JsonTreePath member = rows.nodeAt(row);
        if (rows.label(member) != "data") continue;
        view.setExpanded(member, true);
        member.member = false;
        view.setExpanded(member, true);
        view.setCurrentNode(rows.nodeAt(rows.rowOf(member) + 1));
        view.viewport()->repaint();
        return true;
    }
    return false;
}

std::optional<BodyFraming> framingNamed(const char* name) {
    if (std::strcmp(name, "length") == 0) return BodyFraming::Length;
    if (std::strcmp(name, "chunked") == 0) return BodyFraming::Chunked;
    if (std::strcmp(name, "close") == 0) return BodyFraming::Close;
    return std::nullopt;
}

// curl's download of `url` into memory (/dev/shm, removed after), in milliseconds; a negative value
// when it failed or brought other than `bytes` bytes.
double curlMs(const QString& url, std::size_t bytes) {
    const std::string file = "/dev/shm/quovix-send-bench-body." + std::to_string(::getpid());
    const std::string command =
        "curl -s -o " + file + " -w '%{time_total} %{size_download}' '" + url.toStdString() + "'";
    FILE* curl = ::popen(command.c_str(), "r");
    double seconds = -1;
    unsigned long long size = 0;
    if (curl) {
        if (std::fscanf(curl, "%lf %llu", &seconds, &size) != 2) seconds = -1;
        if (::pclose(curl) != 0) seconds = -1;
    }
    std::remove(file.c_str());
    return size == bytes ? seconds * 1000 : -1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<BodyFraming> framing = framingNamed(argc == 4 ? argv[3] : "length");
    if ((argc != 3 && argc != 4) || !framing ||
        (std::strcmp(argv[1], "minified") != 0 && std::strcmp(argv[1], "pretty") != 0)) {
        std::fprintf(stderr, "usage: %s minified|pretty <megabytes> [length|chunked|close]\n", argv[0]);
        return 2;
    }
    const bool pretty = std::strcmp(argv[1], "pretty") == 0;
    const double megabytes = std::atof(argv[2]);
    // Forked before Qt starts any thread; the body lives in the child only. It answers the Send, then curl.
    LoopbackJsonServer server(std::size_t(megabytes * 1024 * 1024), pretty, *framing, 2);

    QApplication app(argc, argv);
    TMainForm form;
    MainForm = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
    const QString url = QStringLiteral("http://127.0.0.1:%1/v1/users").arg(server.port());
    form.RequestURLEdit->setText(url);
    QCoreApplication::processEvents();
    const double baseline = peakRssMb();

    QElapsedTimer clock;
    Steps steps;
    QObject::connect(form.StatusBar, &QStatusBar::messageChanged, [&](const QString& text) {
        if (text.startsWith(QLatin1String("Status : "))) {
            steps.exchanged = since(clock);
            steps.rssExchanged = residentMb();
        }
        if (text.startsWith(QLatin1String("The request was successful."))) steps.treeShown = since(clock);
    });
    QObject::connect(form.RawResponseMemo, &RawTextView::textChanged, [&] {
        steps.rawSet = since(clock);
        steps.rssRawSet = residentMb();
    });
    QObject::connect(form.JsonTreeView, &JsonTreeControl::currentNodeChanged, [&] {
        // Only the document's arrival: not the clear before the exchange, nor the moves that follow.
        if (form.JsonTreeView->rowCount() == 0 || steps.parsed > 0) return;
        steps.parsed = since(clock);
        steps.rssParsed = residentMb();
    });

    clock.start();
    try {
        form.SendRequestBtnClick();
    } catch (const QuovixError& error) { // the window's error dialog would show it
        std::fprintf(stderr, "the Send failed: %s\n", error.kindAndMessage().c_str());
        return 1;
    }
    steps.returned = since(clock);
    QCoreApplication::processEvents();
    form.RawResponseMemo->viewport()->repaint();
    steps.rawPainted = since(clock);
    showAndPaint(form, form.JsonResponseTab, form.JsonTreeView);
    steps.treePainted = since(clock);
    showAndPaint(form, form.ResHeaderTab, form.HeaderResValueEditor);
    steps.gridPainted = since(clock);
    const double peak = peakRssMb();
    QElapsedTimer expandClock;
    expandClock.start();
    const bool expanded = expandData(*form.JsonTreeView);
    const double expandMs = since(expandClock);
    const double peakExpanded = peakRssMb();

    // The Send must have done its whole work, or the figures mean nothing.
    const bool whole = form.statusText().startsWith(QLatin1String("The request was successful.")) &&
                       form.RawResponseMemo->document().size() >= qint64(server.bodySize()) - 1 &&
                       form.JsonTreeView->rowCount() > 1 && expanded &&
                       form.HeaderResValueEditor->rowCount() > 0;
    if (!whole) {
        std::fprintf(stderr, "the Send did not complete: %s\n", qPrintable(form.statusText()));
        return 1;
    }
    const double curl = curlMs(url, server.bodySize());
    if (curl < 0) {
        std::fprintf(stderr, "curl did not download the answer whole\n");
        return 1;
    }
    const double bodyMb = double(server.bodySize()) / (1024.0 * 1024.0);
    std::printf(
        "| %s | %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | "
        "%.2f | %.2f | %.0f / %.0f / %.0f | %.0f | %.0f | %.0f | %.2f |\n",
        argv[1], argc == 4 ? argv[3] : "length", bodyMb, steps.exchanged, steps.rawSet - steps.exchanged,
        steps.parsed - steps.rawSet, steps.treeShown - steps.parsed, steps.returned,
        steps.rawPainted - steps.returned, steps.treePainted - steps.rawPainted,
        steps.gridPainted - steps.treePainted, steps.gridPainted, baseline, peak, peak / bodyMb,
        (peak - baseline) / bodyMb, steps.rssExchanged, steps.rssRawSet, steps.rssParsed, expandMs,
        peakExpanded, curl, steps.gridPainted / curl);
    MainForm = nullptr;
    return 0;
}
