// quovix-probe send: runs the window's Send logic and prints each effect on the views.
#include "probe_commands.h"
#include "probe_escape.h"
#include "probe_output.h"
#include "probe_tree.h"

#include "base/errors.h"
#include "body_editor_request.h"
#include "files/body_file.h"
#include "http/exchange_progress.h"
#include "lists/entry_list.h"
#include "raw_text_document.h"
#include "send/send_action.h"
#include "send/send_view.h"
#include "text_lines.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {
// Turns each call into lines of output at once, so the order of the lines is the order in which
// the send logic updates its views. The prefix tells which view a line belongs to.
class PrintingView : public SendView {
public:
    // Printed lines cannot be taken back, so clearing leaves no trace in the output.
    void clearResponseViews() override {}
    void setStatusText(const std::string& text) override { print("status: ", text); }
    void showMessageBox(const std::string& text) override { print("msgbox: ", text); }
    void appendGridRows(const std::vector<HeaderRow>& rows) override {
        for (const HeaderRow& row : rows)
            writeProbeOutput("grid: " + escapeProbeField(row.key) + '\t' + escapeProbeField(row.value) +
                             '\n');
    }
    // The line index is not needed, as the body is split again here. The view is built with the
    // body's size, so a zero byte inside the body does not cut it short.
    void showRawBody(const QByteArray& body, LineEndIndex) override {
        forEachLine(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                    [this](std::string_view line) { print("raw: ", line); });
    }
    // A null document prints nothing.
    void showJsonDocument(std::shared_ptr<JsonDocument> document) override {
        if (document) printJsonTree(*document, "tree: ");
    }

private:
    static void print(const char* prefix, std::string_view text) {
        writeProbeOutput(prefix + escapeProbeField(text) + '\n');
    }
};

// --progress prints the window's progress text when the window would renew it; --cancel-after
// cancels as Escape would.
class ProbeObserver : public ExchangeObserver {
public:
    // The time for --cancel-after runs from this construction. runSendProbe builds the observer
    // before the request, so loading a body file counts towards it.
    ProbeObserver(std::optional<std::chrono::milliseconds> cancelAfter, bool printProgress)
        : m_start(std::chrono::steady_clock::now()), m_cancelAfter(cancelAfter),
          m_printProgress(printProgress) {}

    bool proceed(const ExchangeProgress& progress) override {
        // The narrator sees every call, whether or not progress is printed, and returns no text
        // when there is nothing to renew.
        const std::optional<ProgressText> text = m_narrator.next(progress);
        if (m_printProgress && text) {
            writeProbeOutput("progress: " + escapeProbeField(text->whole()) + '\n');
            // Output to a pipe is buffered, so without the flush a reader would get the progress
            // lines late.
            flushProbeOutput();
        }
        // False asks for the exchange to be cancelled. With 500 ms a call at 499 ms goes on and
        // one at 500 ms cancels; 0 cancels at the first call. The limit is only noticed when
        // proceed is called.
        return !m_cancelAfter || std::chrono::steady_clock::now() - m_start < *m_cancelAfter;
    }

private:
    // A steady clock, so that setting the system time cannot shorten or stretch the limit.
    std::chrono::steady_clock::time_point m_start;
    std::optional<std::chrono::milliseconds> m_cancelAfter;
    bool m_printProgress;
    ProgressNarrator m_narrator;
};

// The form's contents as given by the arguments. A tick belongs to the entry with the same index,
// so each list and its ticks must grow together.
struct ProbeForm {
    std::string method = "GET";
    std::string url;
    std::string body;                    // typed into the body editor
    // Wins over body when both are given.
    std::optional<std::string> bodyFile; // loaded as the window loads a body file
    EntryList queries;
    TickStates queryTicks;
    EntryList headers;
    TickStates headerTicks;
    std::optional<std::chrono::milliseconds> cancelAfter;
    bool progress = false;
};

// Reads the arguments in one pass and returns nothing on a usage error. A repeated --method,
// --body, --body-file or --cancel-after replaces the earlier value, while queries and headers add
// up in the order given.
std::optional<ProbeForm> parseArguments(const std::vector<std::string>& args) {
    ProbeForm form;
    std::optional<std::string> url;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The number of arguments after this one. An option with too few values matches no option
        // branch: "--query a" has 1 of the 2 it needs, and since it is not the last argument it is
        // refused.
        const auto remaining = args.size() - i - 1;
        if (arg == "--method" && remaining >= 1) {
            form.method = args[++i];
        } else if (arg == "--body" && remaining >= 1) {
            form.body = args[++i];
        } else if (arg == "--cancel-after" && remaining >= 1) {
            const std::string& ms = args[++i];
            // Digits only, so no sign or space gets through. Twelve digits keep std::stoll in
            // range, and even 999999999999 ms, about 10^18 ns, fits the 64-bit nanoseconds that
            // proceed may compare in.
            if (ms.empty() || ms.size() > 12 || ms.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            form.cancelAfter = std::chrono::milliseconds(std::stoll(ms));
        } else if (arg == "--progress") {
            form.progress = true;
        } else if (arg == "--body-file" && remaining >= 1) {
            form.bodyFile = args[++i];
        } else if ((arg == "--query" || arg == "--query-off") && remaining >= 2) {
            const std::string& key = args[++i];
            const std::string& value = args[++i];
            // Both values are already consumed, and neither a pair nor a tick is added, so the two
            // lists stay in step.
            if (key.empty() || value.empty()) continue; // refused like an add with an empty field
            form.queries.appendPair(key, value);
            form.queryTicks.push_back(arg == "--query");
        } else if ((arg == "--header" || arg == "--header-off") && remaining >= 2) {
            const std::string& name = args[++i];
            const std::string& value = args[++i];
            if (name.empty() || value.empty()) continue;
            form.headers.appendPair(name, value);
            form.headerTicks.push_back(arg == "--header");
        } else if (!url && (arg.rfind("--", 0) != 0 || remaining == 0)) {
            // The first argument that does not begin with "--" is the URL, and so is a last one
            // that does, if no option took it and no URL came before. A second URL is a usage
            // error.
            url = arg;
        } else {
            return std::nullopt;
        }
    }
    if (!url) return std::nullopt;
    form.url = *url;
    return form;
}

// The body editor as the window would hold it.
RawTextDocument bodyEditor(const ProbeForm& form) {
    RawTextDocument editor;
    // A file's bytes become the whole body with their final line end kept; otherwise the text is
    // inserted at the start of the empty editor.
    if (form.bodyFile)
        editor.setBody(readBodyFile(QString::fromStdString(*form.bodyFile)),
                       RawTextDocument::FinalLineEnd::Kept);
    else
        editor.replace(0, 0, form.body);
    return editor;
}
} // namespace

int runSendProbe(const std::vector<std::string>& args) {
    const std::optional<ProbeForm> parsed = parseArguments(args);
    if (!parsed) {
        std::fprintf(stderr, "usage: quovix-probe send [--method M] [--query K V] [--query-off K V] "
                             "[--header N V] [--header-off N V] [--body TEXT] [--body-file FILE] "
                             "[--cancel-after MS] [--progress] URL\n");
        return 2;
    }
    const ProbeForm& form = *parsed;
    PrintingView view;
    // The body is built inside the try as well, so an exception from reading its file ends as an
    // "error:" line on stdout and exit code 1, like one from sending. Usage errors go to stderr
    // with code 2.
    try {
        ProbeObserver observer(form.cancelAfter, form.progress);
        runSend({form.url, form.method, requestBodyOf(bodyEditor(form)), form.queries, form.queryTicks,
                 form.headers, form.headerTicks},
                view, &observer);
    } catch (const std::exception& error) {
        writeProbeOutput("error: " + escapeProbeField(messageWithFullStop(error.what())) + '\n');
        return 1;
    }
    return 0;
}
