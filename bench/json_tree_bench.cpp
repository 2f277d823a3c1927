// The JSON tree path of one file in the offscreen window's tree view:
//   json_tree_bench FILE
// Prints: bytes, parse ms, show ms (tree replaced, root expanded one level and selected), first
// paint ms, then ms to expand the last member of the root and paint, and to scroll to the bottom
// and paint; the resident memory the whole path added at its peak, in bytes; then the ms the copy
// key takes to put the root's whole label (the document's JSON text) on the clipboard, and that
// label's size in bytes.
#include "bench_memory.h"

#include "json_tree_control.h"
#include "json/json_document.h"
#include "json/json_parser.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScrollBar>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: json_tree_bench FILE\n");
        return 2;
    }
    QFile file(argv[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "json_tree_bench: cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray body = file.readAll();
    JsonTreeControl view;
    view.resize(549, 400);
    view.show();
    QApplication::processEvents();

    const long before = residentKilobytes() * 1024;
    resetPeakResident();
    auto start = Clock::now();
    auto document = parseJsonDocument(body);
    const double parsed = millisecondsSince(start);

    start = Clock::now();
    view.showDocument(document);
    const double shown = millisecondsSince(start);

    start = Clock::now();
    view.viewport()->repaint();
    const double painted = millisecondsSince(start);

    const JsonTreePath lastMember = view.rows().nodeAt(view.rowCount() - 1);
    start = Clock::now();
    view.setExpanded(lastMember, true);
    view.setExpanded(view.rows().nodeAt(view.rowCount() - 1), true);
    view.viewport()->repaint();
    const double expanded = millisecondsSince(start);

    start = Clock::now();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.viewport()->repaint();
    const double scrolled = millisecondsSince(start);
    const long peak = peakResidentKilobytes() * 1024 - before;

    view.setCurrentNode(JsonTreePath());
    start = Clock::now();
    view.copyCurrentLabel();
    const double copied = millisecondsSince(start);
    const qsizetype copiedBytes = QApplication::clipboard()->text().toUtf8().size();

    std::printf("%lld %.1f %.1f %.1f %.1f %.1f %ld %.1f %lld\n", static_cast<long long>(body.size()), parsed,
                shown, painted, expanded, scrolled, peak, copied, static_cast<long long>(copiedBytes));
    return 0;
}
