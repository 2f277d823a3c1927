// The first questions a screen reader asks of a big raw view, one case per run:
//   accessible_count_bench single|lines <megabytes>
// prints one line: body, MB, caret offset ms, line at the caret ms, character count ms and the count.
// Run it under a virtual X server.
#include "accessible_interfaces.h"
#include "editor_bench_common.h"
#include "raw_text_view.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s single|lines <megabytes>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    installAccessibleInterfaces();
    const bool lines = std::strcmp(argv[1], "lines") == 0;
    const double megabytes = std::atof(argv[2]);
    QWidget window;
    window.resize(565, 400);
    auto* view = new RawTextView(&window);
    view->setGeometry(8, 8, 510, 186);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed\n");
    view->setBody(makeBenchBody(lines, qint64(megabytes * 1024 * 1024)));
    view->setFocus();
    view->viewport()->repaint();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(view)->textInterface();
    int caret = 0;
    int start = 0;
    int end = 0;
    int count = 0;
    const double caretMs = timed([&] { caret = text->cursorPosition(); });
    const double lineMs = timed([&] { text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end); });
    const double countMs = timed([&] { count = text->characterCount(); });
    std::printf("| %s | %g | %.2f | %.2f | %.1f | %d |\n", lines ? "lines" : "single", megabytes, caretMs,
                lineMs, countMs, count);
    return 0;
}
