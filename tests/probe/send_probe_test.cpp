// quovix-probe send, run as scripts run it: the Send's effects on the views, line by line.
#include "probe_run.h"
#include "scratch_dir.h"
#include "scripted_server.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(SendProbe, PrintsEveryEffectInOrderWithEscapedFields) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    ScriptedServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Tab: a\tb\r\n"
                          "Content-Length: 14\r\n\r\n{\"k\":\"a\\\\b\"}\r\n");
    const ProbeRun run = runProbe({"send", "--query", "q", "1", "--query-off", "r", "2", server.url("/p")});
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

TEST(SendProbe, PostsTheBodyFileAndEndsWithTheDialogMessageOnAJsonFailure) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    ScratchDir dir;
    std::ofstream(dir / "body.txt", std::ios::binary) << "a\nb";
    ScriptedServer server("HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: 6\r\n\r\n[1,2,]");
    const ProbeRun run = runProbe({"send", "--method", "POST", "--header", "X-A", "1", "--header-off", "X-B", "2",
                                   "--body-file", (dir / "body.txt").string(), server.url()});
    EXPECT_EQ(run.out, "status: Sending POST Request to " + server.url() +
                           " ...\n"
                           "status: 201 Created\n"
                           "grid: Content-Type\t application/json\n"
                           "grid: Content-Length\t 6\n"
                           "raw: [1,2,]\n"
                           "error: Error at line 0, Pos 6:Unexpected token (]) encountered.\n");
    EXPECT_EQ(run.exitCode, 1);
    const std::string request = server.received();
    EXPECT_NE(request.find("\r\nX-A: 1\r\nContent-Length: 4\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 4), "a\r\nb");
}

TEST(SendProbe, SendsABodyFileWithItsSeparatorsAndFinalLineEnd) {
    if (!probeAvailable()) GTEST_SKIP() << "QUOVIX_PROBE is not set";
    ScratchDir dir;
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
    const ProbeRun run = runProbe({"send", "--method", "PUT ", "http://127.0.0.1:1/"});
    EXPECT_EQ(run.out, "msgbox: Method PUT  not yet supported\n"
                       "status: Request Unsuccessful Error : Request method not yet supported\n");
    EXPECT_EQ(run.exitCode, 0);
}
