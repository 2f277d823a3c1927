// One raw-view case per run, so that peak memory belongs to it:
//   raw_view_bench raw|plain single|lines <megabytes>
// prints one line: widget, body, MB, bytes->painted ms, Ctrl+End ms, type 1st/2nd ms, IM query ms and
// characters, peak RSS MB. Run it under a virtual X server (bench/raw_view_bench.sh does).
#include "editor_bench_common.h"
#include "raw_text_view.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The view is a Qt child of window, so nothing here deletes it. The body is moved on into
// setBody(), so that no second reference here adds to the peak.
Figures runRaw(QByteArray body, QWidget& window) {
    auto* view = new RawTextView(&window);
    view->setGeometry(8, 8, 510, 186);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed\n");
    view->setFocus();
    Figures figures;
    figures.shown = timed([&] {
        view->setBody(std::move(body));
        view->viewport()->repaint();
    });
    // The lambda reads the document's size when it is called, with the body already set, and puts
    // the caret at half of it: 500 for a size of 1000.
    timeEndTypingAndInputMethod(
        view, [view] { view->setCaretPosition(view->document().size() / 2); }, figures);
    return figures;
}

Figures runPlain(QByteArray body, QWidget& window) {
    auto* view = new QPlainTextEdit(&window);
    view->setGeometry(8, 8, 510, 186);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed\n");
    return timePlainTextEdit(view, [&] {
        view->setPlainText(QString::fromUtf8(body));
        // Gives up these UTF-8 bytes once the widget has its own text, so they do not weigh on the
        // later steps.
        body = QByteArray();
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s raw|plain single|lines <megabytes>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const bool raw = std::strcmp(argv[1], "raw") == 0;
    const bool lines = std::strcmp(argv[2], "lines") == 0;
    const double megabytes = std::atof(argv[3]);
    QWidget window;
    window.resize(565, 400);
    // Taken with Qt and the window in place but before the body exists, so the last column can
    // subtract their cost.
    const double baseline = peakRssMb();
    QByteArray body = makeBenchBody(lines, qint64(megabytes * 1024 * 1024));
    // Measured before the moves below, which may leave body empty.
    const double bodyMb = double(body.size()) / (1024.0 * 1024.0);
    const Figures f = raw ? runRaw(std::move(body), window) : runPlain(std::move(body), window);
    const double peak = peakRssMb();
    // The last column is the memory beyond the body itself, per body byte: baseline 60, body 100
    // and peak 270 give (270 - 60 - 100) / 100 = 1.10.
    std::printf("| %s | %s | %g | %.1f | %.1f | %.2f / %.2f | %.2f (%lld ch) | %.0f | %.2f |\n",
                raw ? "RawTextView" : "QPlainTextEdit", lines ? "lines" : "single", megabytes, f.shown, f.end,
                f.type1, f.type2, f.imQuery, static_cast<long long>(f.imCharacters), peak,
                (peak - baseline - bodyMb) / bodyMb);
    return 0;
}
