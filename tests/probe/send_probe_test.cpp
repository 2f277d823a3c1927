// quovix-probe send, run as scripts run it: the Send's effects on the views, line by line.
#include "probe_run.h"
#include "scratch_dir.h"
#include "scripted_server.h"
#include "stalled_exchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

TEST(SendProbe, PrintsEveryEffectInOrderWithEscapedFields) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    // The body is 12 characters and a CR LF, which makes 14; the line end at its close adds no raw
    // line of its own.
    ScriptedServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Tab: a\tb\r\n"
                          "Content-Length: 14\r\n\r\n{\"k\":\"a\\\\b\"}\r\n");
    // The pair given with --query-off must not reach the request line, which is checked below down
    // to its carriage return.
    const ProbeRun run = runProbe({"send", "--query", "q", "1", "--query-off", "r", "2", server.url("/p")});
    // Backslashes are doubled on output. The body holds two, so the raw line shows four; the
    // parsed value holds one, so the leaf shows two. The tab inside the header value comes out as
    // \x09, which keeps real tabs for separating fields.
    EXPECT_EQ(run.out, "status: Sending GET Request to " + server.url("/p") +
                           " ...\n"
                           "grid: Content-Type\t application/json\n"
                           "grid: X-Tab\t a\\x09b\n"
                           "grid: Content-Length\t 14\n"
                           "status: Status : 200 OK\n"
                           "raw: {\"k\":\"a\\\\\\\\b\"}\n"
                           "tree: { \"k\" : \"a\\\\\\\\b\" }\n"
                           "tree:   k\n"
                           "tree:     a\\\\b\n"
                           "status: The request was successful. Status : 200 OK\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(server.received().substr(0, 21), "GET /p?q=1& HTTP/1.1\r");
}

// An interim answer, an LF-ended head and bytes past the length, from a server on ::1: the window
// shows the final answer alone.
TEST(SendProbe, ShowsTheFinalAnswerAlone) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    // The pause lets the interim answer go out by itself. Content-Length 2 ends the body after ok,
    // so the second status line glued to it must not show, nor may the Link field of the 103.
    ScriptedServer server(
        {ScriptedServer::awaitRequest(),
         ScriptedServer::send("HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"),
         ScriptedServer::pause(std::chrono::milliseconds(30)),
         ScriptedServer::send("HTTP/1.1 200 OK\nContent-Length: 2\n\nokHTTP/1.1 200 OK\r\n\r\nmore")},
        Loopback::V6);
    const ProbeRun run = runProbe({"send", server.url()});
    EXPECT_EQ(run.out, "status: Sending GET Request to " + server.url() +
                           " ...\n"
                           "grid: Content-Length\t 2\n"
                           "status: Status : 200 OK\n"
                           "raw: ok\n"
                           "status: The request was successful. Status : 200 OK\n");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(SendProbe, PostsTheBodyFileAndEndsWithTheDialogMessageOnAJsonFailure) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    ScratchDir dir;
    // Binary mode keeps the lone LF on Windows too, where text mode would already write CR LF.
    std::ofstream(dir / "body.txt", std::ios::binary) << "a\nb";
    ScriptedServer server(
        "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 6\r\n\r\n[1,2,]");
    const ProbeRun run = runProbe({"send", "--method", "POST", "--header", "X-A", "1", "--header-off", "X-B",
                                   "2", "--body-file", (dir / "body.txt").string(), server.url()});
    // A 201 puts its status before the grid, unlike the 200 above. The JSON failure comes after
    // the raw line, takes the place of the tree and the closing status, and turns the exit code to
    // 1.
    EXPECT_EQ(run.out, "status: Sending POST Request to " + server.url() +
                           " ...\n"
                           "status: 201 Created\n"
                           "grid: Content-Type\t application/json\n"
                           "grid: Content-Length\t 6\n"
                           "raw: [1,2,]\n"
                           "error: Error at line 0, Pos 6:Unexpected token (]) encountered.\n");
    EXPECT_EQ(run.exitCode, 1);
    const std::string request = server.received();
    // The LF goes out as CR LF, so the three bytes of the file become a length of 4. X-A runs
    // straight into Content-Length, which leaves no room for the switched-off X-B between them.
    EXPECT_NE(request.find("\r\nX-A: 1\r\nContent-Length: 4\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 4), "a\r\nb");
}

TEST(SendProbe, SendsABodyFileWithItsSeparatorsAndFinalLineEnd) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    ScratchDir dir;
    // Eight bytes: x, the three of the line separator U+2028, y, CR, z, LF. The separator is sent
    // unchanged, while the lone CR and the final LF each become CR LF, so the length is 10.
    std::ofstream(dir / "body.txt", std::ios::binary) << "x\xE2\x80\xA8y\rz\n";
    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    const ProbeRun run =
        runProbe({"send", "--method", "POST", "--body-file", (dir / "body.txt").string(), server.url()});
    EXPECT_EQ(run.exitCode, 0);
    const std::string request = server.received();
    EXPECT_NE(request.find("\r\nContent-Length: 10\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 10), "x\xE2\x80\xA8y\r\nz\r\n");
}

TEST(SendProbe, RefusedMethodShowsTheMessageBox) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    // The space after PUT belongs to the method, hence the two spaces in the message box line. No
    // Sending line is expected, as the method is refused first.
    const ProbeRun run = runProbe({"send", "--method", "PUT ", "http://127.0.0.1:1/"});
    EXPECT_EQ(run.out, "msgbox: Method PUT  not yet supported\n"
                       "status: Request Unsuccessful Error : Request method not yet supported\n");
    EXPECT_EQ(run.exitCode, 0);
}

// The window's name server cannot be replaced from outside the probe; every other phase is cancelled here.
TEST(SendProbe, CancelAfterEndsTheSendInEveryPhase) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    const ExchangePhase phases[] = {ExchangePhase::Connecting,  ExchangePhase::TlsHandshake,
                                    ExchangePhase::Sending,     ExchangePhase::Waiting,
                                    ExchangePhase::ReadingHead, ExchangePhase::ReadingBody};
    ScratchDir dir;
    for (const ExchangePhase phase : phases) {
        SCOPED_TRACE(describeProgress({phase}));
        StalledExchange stalled(phase);
        std::vector<std::string> arguments{"send", "--cancel-after", "400", "--method", stalled.method()};
        if (!stalled.body().empty()) {
            std::ofstream(dir / "body", std::ios::binary) << stalled.body();
            arguments.insert(arguments.end(), {"--body-file", (dir / "body").string()});
        }
        arguments.push_back(stalled.url());
        const ProbeRun run = runProbe(arguments);
        EXPECT_EQ(run.exitCode, 0);
        const std::string sending =
            "status: Sending " + stalled.method() + " Request to " + stalled.url() + " ...\n";
        // Fatal, because substr throws when the output is shorter than the start position it is
        // given below.
        ASSERT_EQ(run.out.substr(0, sending.size()), sending);
        const std::string rest = run.out.substr(sending.size());
        const std::string cancelled = "status: Request Unsuccessful Error : Cancelled by the user; ";
        // Outside the body phase no body byte has arrived. A head cut off midway still shows the
        // field that did come, and the earlier phases show no grid at all.
        if (phase != ExchangePhase::ReadingBody) {
            const std::string header = phase == ExchangePhase::ReadingHead ? "grid: X-First\t 1\n" : "";
            EXPECT_EQ(rest, header + cancelled + "0 bytes of the body had arrived.\n");
            continue;
        }
        // A chunk every 100 ms: a few of them came, each shown as a raw line, and no tree.
        const std::string head = "grid: Content-Type\t application/json\ngrid: Transfer-Encoding\t chunked\n";
        EXPECT_EQ(rest.substr(0, head.size()), head);
        std::string raw;
        std::size_t lines = 0;
        // Takes the raw lines one at a time: 12 characters are compared and 13 with the line end
        // are added, so the next comparison starts at the following line.
        for (; rest.compare(head.size() + raw.size(), 12, "raw: data: x") == 0; ++lines)
            raw += "raw: data: x\n";
        EXPECT_GE(lines, 2u);
        // Each chunk counts as 8 bytes, the seven of data: x and its line end; three lines make
        // 24. What follows the raw lines must be the cancel message alone, so a tree line would
        // fail here.
        EXPECT_EQ(rest.substr(head.size() + raw.size()),
                  cancelled + std::to_string(lines * 8) + " bytes of the body had arrived.\n");
    }
}

TEST(SendProbe, TakesItsArgumentsAndFileNamesAsUtf8) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    // Spelt as bytes, so the text does not depend on the character set the compiler assumes for
    // the source.
    const std::string typed = "\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x9C\x93 \xC3\xA9"; // "東京 ✓ é"
    {
        ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
        EXPECT_EQ(runProbe({"send", "--method", "POST", "--body", typed, server.url()}).exitCode, 0);
        const std::string request = server.received();
        EXPECT_EQ(request.substr(request.size() - typed.size()), typed);
    }
    ScratchDir dir;
    const auto file = dir / u8"t\u00EBst \u6771\u4EAC.txt";
    std::ofstream(file, std::ios::binary) << typed;
    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    EXPECT_EQ(runProbe({"send", "--method", "POST", "--body-file", utf8Path(file), server.url()}).exitCode,
              0);
    const std::string request = server.received();
    EXPECT_EQ(request.substr(request.size() - typed.size()), typed);
}

// Windows has no SIGPIPE: without a check of every write the probe went on sending for as long as the
// answer lasted.
TEST(SendProbe, EndsAtOnceWithExitCode2WhenItsReaderGoesAway) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    StalledExchange stalled(ExchangePhase::ReadingBody); // an answer that never ends
    // With --progress, lines keep coming while the body lasts, so the probe has a write that can
    // fail.
    EXPECT_EQ(runProbeIntoVanishingReader({"send", "--progress", stalled.url()}), 2);
}

TEST(SendProbe, ProgressPrintsTheWindowsProgressTextAmongTheEffects) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    StalledExchange stalled(ExchangePhase::ReadingBody);
    const ProbeRun run = runProbe({"send", "--progress", "--cancel-after", "1200", stalled.url()});
    const auto first = run.out.find("\nprogress: ");
    ASSERT_NE(first, std::string::npos) << run.out;
    // first is at the line end before the progress line, so the text starts one further on and
    // runs up to the next line end.
    const std::string line = run.out.substr(first + 1, run.out.find('\n', first + 1) - first - 1);
    // rfind from position 0 can match at the start alone, so this tests a prefix.
    EXPECT_EQ(line.rfind("progress: Receiving the body: ", 0), 0u) << line;
    EXPECT_NE(line.find(" \xC2\xB7 0:00 \xC2\xB7 Escape cancels"), std::string::npos) << line;
    EXPECT_LT(first, run.out.find("\ngrid: ")) << "progress comes while the Send runs, before its effects";
}

// Scripts can pass what the window's fields never hold; such a request is refused before any
// connection (port 1 would refuse one).
TEST(SendProbe, RefusesALineBreakInTheRequestLineOrAHeaderLine) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    const std::string refused = "status: Request Unsuccessful Error : EHTTPClient: Invalid ";
    // The line end in the URL shows as \x0A, so the status stays on one line. For the header the
    // message quotes the name but not the value.
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"send", "http://127.0.0.1:1/pasted\n"},
         "status: Sending GET Request to http://127.0.0.1:1/pasted\\x0A ...\n" + refused +
             "request line: a CR, LF or NUL character in the method or URL\n"},
        {{"send", "--method", "POST", "--header", "Authorization", "Bearer abc\r\n", "--body", "payload",
          "http://127.0.0.1:1/"},
         "status: Sending POST Request to http://127.0.0.1:1/ ...\n" + refused +
             "header line \"Authorization\": a CR, LF or NUL character in its name or value\n"},
    };
    for (const auto& c : cases) {
        const ProbeRun run = runProbe(c.arguments);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.exitCode, 0);
    }
}
