// One body-editor case per run, so that peak memory belongs to it:
//   body_editor_bench editor|plain single|lines <megabytes>
//     prints | widget | body | MB | file→painted ms | Ctrl+End ms | type 1st / 2nd ms | peak RSS MB |
//     editor: the real window's ContentMemo, loaded by a click on OpenContentBtn;
//     plain: Qt's QPlainTextEdit in the same place, given the same file's text.
//   body_editor_bench post single|lines <megabytes>
//     prints | POST | body | MB | window ms (MB/s) | curl ms (MB/s) |: the loaded body sent by the window's
//     Send and by curl --data-binary @file to the same loopback server, which discards what it reads.
// The body file is written by a child process, so its making costs nothing here. Run under a virtual X
// server (bench/body_editor_bench.sh does).
#include "editor_bench_common.h"

#include "completing_combo.h"
#include "discard_server.h"
#include "file_dialog.h"
#include "files/body_file.h"
#include "main_form.h"
#include "picture_control.h"
#include "raw_text_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void writeBodyFileInAChild(const QString& path, bool lines, qint64 bytes) {
    const pid_t child = fork();
    if (child == 0) {
        const QByteArray body = makeBenchBody(lines, bytes);
        FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
        const bool written = file && std::fwrite(body.constData(), 1, std::size_t(body.size()), file) ==
                                         std::size_t(body.size());
        _exit(file && std::fclose(file) == 0 && written ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || status != 0) {
        std::fprintf(stderr, "could not write the body file\n");
        std::exit(1);
    }
}

void showWindow(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed\n");
}

// The window with the Content page shown and its open dialog answering `path`.
void prepareForm(TMainForm& form, const QString& path) {
    MainForm = &form;
    form.RequestPageControl->setCurrentWidget(form.ContentTab);
    form.OpenDialog1->setChooser([path](const FileDialog&) { return std::optional<QString>(path); });
    showWindow(form);
}

Figures runEditor(const QString& path) {
    TMainForm form;
    prepareForm(form, path);
    RawTextView* editor = form.ContentMemo;
    Figures figures;
    figures.shown = timed([&] {
        QTest::mouseClick(form.OpenContentBtn, Qt::LeftButton);
        editor->viewport()->repaint();
    });
    editor->setFocus();
    timeEndTypingAndInputMethod(
        editor, [editor] { editor->setCaretPosition(editor->document().size() / 2); }, figures);
    return figures;
}

Figures runPlain(const QString& path) {
    QWidget window;
    window.resize(565, 705);
    auto* view = new QPlainTextEdit(&window);
    view->setGeometry(24, 224, 512, 192);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showWindow(window);
    return timePlainTextEdit(view, [&] { view->setPlainText(QString::fromUtf8(readBodyFile(path))); });
}

double megabytesPerSecond(std::int64_t bytes, double ms) {
    return ms > 0 ? double(bytes) / (1024.0 * 1024.0) / (ms / 1000.0) : 0;
}

void runPost(const QString& path, const char* kind, double megabytes) {
    DiscardServer server;
    const QString url = QString("http://127.0.0.1:%1/").arg(server.port());
    TMainForm form;
    prepareForm(form, path);
    QTest::mouseClick(form.OpenContentBtn, Qt::LeftButton);
    form.RequestMethodCombo->setEditText("POST");
    form.RequestURLEdit->setText(url);
    const double windowMs = timed([&] { QTest::mouseClick(form.SendRequestBtn, Qt::LeftButton); });
    if (!form.statusText().startsWith(QLatin1String("The request was successful.")))
        std::fprintf(stderr, "window: %s\n", form.statusText().toLocal8Bit().constData());
    const std::int64_t windowBytes = server.lastBodyBytes();
    const std::string curl =
        "curl -s -o /dev/null -H 'Expect:' --data-binary @'" + path.toStdString() + "' " + url.toStdString();
    bool curlSent = true;
    const double curlMs = timed([&] { curlSent = std::system(curl.c_str()) == 0; });
    const std::int64_t curlBytes = server.lastBodyBytes();
    // curl keeps a --data-binary body in memory whole, which it refuses for a big file.
    const std::string curlCell = curlSent ? QString("%1 (%2 MB/s)")
                                                .arg(curlMs, 0, 'f', 0)
                                                .arg(megabytesPerSecond(curlBytes, curlMs), 0, 'f', 0)
                                                .toStdString()
                                          : std::string("curl failed");
    std::printf("| POST | %s | %g | %.0f (%.0f MB/s) | %s |\n", kind, megabytes, windowMs,
                megabytesPerSecond(windowBytes, windowMs), curlCell.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s editor|plain|post single|lines <megabytes>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const bool lines = std::strcmp(argv[2], "lines") == 0;
    const double megabytes = std::atof(argv[3]);
    QTemporaryDir dir;
    const QString path = dir.filePath("body.json");
    writeBodyFileInAChild(path, lines, qint64(megabytes * 1024 * 1024));

    QApplication app(argc, argv);
    if (mode == "post") {
        runPost(path, argv[2], megabytes);
        return 0;
    }
    const Figures f = mode == "editor" ? runEditor(path) : runPlain(path);
    std::printf("| %s | %s | %g | %.1f | %.1f | %.2f / %.2f | %.0f |\n",
                mode == "editor" ? "ContentMemo" : "QPlainTextEdit", argv[2], megabytes, f.shown, f.end,
                f.type1, f.type2, peakRssMb());
    return 0;
}
