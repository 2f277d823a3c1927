#pragma once

#include "bench_memory.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <cstring>
#include <functional>

// What the raw view and body editor benchmarks share: their bodies and the clock.

// Compact JSON: no spaces or line ends at all, the worst case for wrapping.
inline constexpr char kSingleLineUnit[] = R"({"id":1234567,"name":"widget","tags":["a","b"],"price":12.5},)";
// Pretty-printed JSON: about 16 bytes per line, LF line ends.
inline constexpr char kShortLinesUnit[] = "  {\n    \"id\": 12,\n    \"ok\": true\n  },\n";

// `bytes` of one unit repeated; every page is written, so no first-touch fault is timed later.
inline QByteArray makeBenchBody(bool lines, qint64 bytes) {
    const char* unit = lines ? kShortLinesUnit : kSingleLineUnit;
    const qint64 unitLength = qint64(std::strlen(unit));
    QByteArray body(bytes, Qt::Uninitialized);
    char* out = body.data();
    qint64 filled = 0;
    for (; filled + unitLength <= bytes; filled += unitLength)
        std::memcpy(out + filled, unit, std::size_t(unitLength));
    std::memset(out + filled, lines ? '\n' : ' ', std::size_t(bytes - filled));
    return body;
}

// Milliseconds that `work` takes.
inline double timed(const std::function<void()>& work) {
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

// The stock widget's figures: `fill` sets its text, timed with the first paint from the start, then as
// timeEndTypingAndInputMethod.
inline Figures timePlainTextEdit(QPlainTextEdit* view, const std::function<void()>& fill) {
    view->setFocus();
    Figures figures;
    figures.shown = timed([&] {
        fill();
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
