// Expand-all on the biggest array of a JSON document in the real window, and the clear after it:
//   json_expand_bench FILE
// The file is read and parsed and its tree shown on the window's "JSON" tab before the clock
// starts; the array's node is opened to and made current, as a user would, then timed: the tree
// control's own expand-all key (*) with the paint that follows, and emptying the tree (as the next
// Send and New Request do) with its paint. Prints one line:
//   expand-all-ms=N added-mb=N clear-ms=N rows=N
// where added-mb is the resident memory the expand-all added at its peak and rows the rows shown
// after it. Runs on the platform Qt is given (a virtual X server in bench/json_expand_bench.sh).
#include "bench_memory.h"

#include "json_tree_control.h"
#include "main_form.h"
#include "json/json_document.h"
#include "json/json_parser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

// The path to the value node of the document's array with the most members (pre-order, first of
// equals), found with a stack of our own.
JsonTreePath biggestArray(JsonValue& root) {
    JsonTreePath best;
    std::size_t bestMembers = root.kind() == JsonValue::Kind::Array ? root.memberCount() : 0;
    JsonTreePath path;
    std::vector<std::size_t> next{0};
    std::vector<JsonValue*> containers{&root};
    while (!containers.empty()) {
        JsonValue* container = containers.back();
        if (next.back() == container->memberCount()) {
            containers.pop_back();
            next.pop_back();
            if (!path.steps.empty()) path.steps.pop_back();
            continue;
        }
        const std::size_t index = next.back()++;
        JsonValue& member = container->memberValue(index);
        if (member.memberCount() == 0) continue;
        path.steps.push_back({container, index});
        if (member.kind() == JsonValue::Kind::Array && member.memberCount() > bestMembers) {
            bestMembers = member.memberCount();
            best = path;
        }
        containers.push_back(&member);
        next.push_back(0);
    }
    return best;
}

double since(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: json_expand_bench FILE\n");
        return 2;
    }
    QFile file(argv[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "json_expand_bench: cannot read %s\n", argv[1]);
        return 2;
    }
    TMainForm form;
    MainForm = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
    form.ResponsePageControl->setCurrentWidget(form.JsonResponseTab);
    form.ShowJSONDocument(parseJsonDocument(file.readAll()));
    file.close();
    JsonTreeControl& tree = *form.JsonTreeView;
    const JsonTreePath array = biggestArray(tree.rows().valueOf(JsonTreePath()));
    JsonTreePath open; // the nodes above the array, from the root down
    for (const JsonTreeStep& step : array.steps) {
        open.steps.push_back(step);
        open.member = true;
        tree.setExpanded(open, true);
        open.member = false;
        if (open != array) tree.setExpanded(open, true);
    }
    tree.setCurrentNode(array);
    tree.setFocus();
    QCoreApplication::processEvents();
    tree.viewport()->repaint();

    const double before = residentMb();
    resetPeakResident();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&tree, Qt::Key_Asterisk);
    tree.viewport()->repaint();
    const double expandMs = since(clock);
    const double addedMb = peakRssMb() - before;
    const std::uint64_t rows = tree.rowCount();
    clock.restart(); // the view scrolls and selects at the far end, then the array closes
    QTest::keyClick(&tree, Qt::Key_End);
    tree.viewport()->repaint();
    const double endMs = since(clock);
    tree.setCurrentNode(array);
    clock.restart();
    QTest::keyClick(&tree, Qt::Key_Minus);
    tree.viewport()->repaint();
    const double collapseMs = since(clock);
    std::fprintf(stderr, "End and paint: %.1f ms, collapse and paint: %.1f ms\n", endMs, collapseMs);

    clock.restart();
    form.ShowJSONDocument(nullptr);
    tree.viewport()->repaint();
    const double clearMs = since(clock);
    std::fprintf(stderr, "resident after the clear: %.0f MB (before the expand-all: %.0f MB)\n", residentMb(),
                 before);

    std::printf("expand-all-ms=%.0f added-mb=%.0f clear-ms=%.0f rows=%llu\n", expandMs, addedMb, clearMs,
                static_cast<unsigned long long>(rows));
    MainForm = nullptr;
    return 0;
}
