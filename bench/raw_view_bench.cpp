// One raw-view case per run, so that peak memory belongs to it:
//   raw_view_bench raw|plain single|lines <megabytes>
// prints one line: widget, body, MB, bytes->painted ms, Ctrl+End ms, type 1st/2nd ms, IM query ms and
// characters, peak RSS MB. Run it under a virtual X server (bench/raw_view_bench.sh does).
#include "raw_text_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Compact JSON: no spaces or line ends at all, the worst case for wrapping.
const char kSingleUnit[] = R"({"id":1234567,"name":"widget","tags":["a","b"],"price":12.5},)";
// Pretty-printed JSON: about 16 bytes per line.
const char kLinesUnit[] = "  {\n    \"id\": 12,\n    \"ok\": true\n  },\n";

QByteArray makeBody(bool lines, qint64 bytes) {
    const char* unit = lines ? kLinesUnit : kSingleUnit;
    const qint64 unitLength = qint64(std::strlen(unit));
    QByteArray body(bytes, Qt::Uninitialized);
    char* out = body.data();
    qint64 filled = 0;
    for (; filled + unitLength <= bytes; filled += unitLength)
        std::memcpy(out + filled, unit, std::size_t(unitLength));
    std::memset(out + filled, lines ? '\n' : ' ', std::size_t(bytes - filled));
    return body; // every page written, so no first-touch fault is timed later
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    double shown = 0;
    double end = 0;
    double type1 = 0;
    double type2 = 0;
    double imQuery = 0;
    qsizetype imCharacters = 0;
};

// After the text is shown: Ctrl+End, then two keystrokes in the middle, then one input-method query.
template <class View>
void timeEndTypingAndInputMethod(View* view, const std::function<void()>& caretToMiddle, Figures& figures) {
    const auto pressed = [view](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return timed([&] {
            QTest::keyClick(view, key, modifiers);
            view->viewport()->repaint();
        });
    };
    figures.end = pressed(Qt::Key_End, Qt::ControlModifier);
    caretToMiddle();
    view->viewport()->repaint();
    figures.type1 = pressed(Qt::Key_X);
    figures.type2 = pressed(Qt::Key_Y);
    figures.imQuery = timed(
        [&] { figures.imCharacters = view->inputMethodQuery(Qt::ImSurroundingText).toString().size(); });
}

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
    timeEndTypingAndInputMethod(view, [view] { view->setCaretPosition(view->document().size() / 2); }, figures);
    return figures;
}

Figures runPlain(QByteArray body, QWidget& window) {
    auto* view = new QPlainTextEdit(&window);
    view->setGeometry(8, 8, 510, 186);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed\n");
    view->setFocus();
    Figures figures;
    figures.shown = timed([&] {
        view->setPlainText(QString::fromUtf8(body));
        body = QByteArray();
        view->moveCursor(QTextCursor::Start);
        view->viewport()->repaint();
    });
    const auto caretToMiddle = [view] {
        QTextCursor middle = view->textCursor();
        middle.setPosition(view->document()->characterCount() / 2);
        view->setTextCursor(middle);
    };
    timeEndTypingAndInputMethod(view, caretToMiddle, figures);
    return figures;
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
    const double baseline = peakRssMb();
    QByteArray body = makeBody(lines, qint64(megabytes * 1024 * 1024));
    const double bodyMb = double(body.size()) / (1024.0 * 1024.0);
    const Figures f = raw ? runRaw(std::move(body), window) : runPlain(std::move(body), window);
    const double peak = peakRssMb();
    std::printf("| %s | %s | %g | %.1f | %.1f | %.2f / %.2f | %.2f (%lld ch) | %.0f | %.2f |\n",
                raw ? "RawTextView" : "QPlainTextEdit", lines ? "lines" : "single", megabytes, f.shown, f.end,
                f.type1, f.type2, f.imQuery, static_cast<long long>(f.imCharacters), peak,
                (peak - baseline - bodyMb) / bodyMb);
    return 0;
}
