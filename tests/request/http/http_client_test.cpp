/*
 * Runs HttpClient against scripted servers on loopback sockets and checks the exact request bytes,
 * the response and body read back, and the wording of failures. Most cases go through the
 * `perform` helpers, which turn a thrown QuovixError into a plain result, so that successes and
 * failures can be compared in one table. A server plays its script step by step, and its port is
 * known only once it exists, so expected texts that contain it are completed afterwards. Shortened
 * wait limits let the stalling cases end within seconds.
 */
#include "base/errors.h"
#include "http/http_client.h"
#include "loopback_ports.h"
#include "scripted_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// Short waits so that the bounded-wait cases finish quickly.
WaitLimits shortLimits() {
    WaitLimits limits;
    limits.connect = 300ms;
    limits.tlsHandshake = 500ms;
    limits.silence = 400ms;
    // Five times the silence limit: a server that goes quiet runs into the silence limit first,
    // and only one that keeps sending a little reaches the end of this window.
    limits.slowAnswerWindow = 2000ms;
    return limits;
}

// What one call left behind, whether it returned or threw. The status stays 0 when no answer was
// read.
struct Exchange {
    Response response;
    std::string body;
    std::string failure; // "Kind: message", empty when none
};

// Only QuovixError becomes a result; another exception type passes through and fails the test.
Exchange perform(HttpClient& client, const std::string& method, const std::string& url) {
    Exchange result;
    try {
        result.body = client.perform(method, url).toStdString();
    } catch (const QuovixError& error) {
        result.failure = error.kindAndMessage();
        // When `perform` throws it returns nothing, so the part that had arrived is fetched from
        // the client instead.
        result.body = client.takeArrivedBody().toStdString();
    }
    // Read after success and failure alike, since a head received before the failure stays
    // available.
    result.response = client.response();
    return result;
}

// A new client for each call, so no headers, request body or earlier answer carry over between
// cases.
Exchange perform(const std::string& method, const std::string& url) {
    HttpClient client(shortLimits());
    return perform(client, method, url);
}

// Has no line end; the expected texts supply the CR LF after `{host}`.
std::string hostLine(const ScriptedServer& server) {
    return "Host: 127.0.0.1:" + std::to_string(server.port());
}

TEST(HttpClient, SendsExactlyTheRequestBytes) {
    // The fragment is not sent, while the second question mark and the trailing ampersand go out
    // as typed. An empty target becomes "/".
    const struct {
        const char* name;
        std::string method;
        std::string target;   // appended to http://127.0.0.1:port
        std::string expected; // {host} stands for the Host line
    } cases[] = {
        // clang-format off
        {"GET with query and fragment", "GET", "/p?x=1?a=1&#frag", "GET /p?x=1?a=1& HTTP/1.1\r\n{host}\r\nConnection: close\r\n\r\n"},
        {"GET ignores added headers and body", "GET", "", "GET / HTTP/1.1\r\n{host}\r\nConnection: close\r\n\r\n"},
        {"POST sends headers, length and body", "POST", "/submit",
         "POST /submit HTTP/1.1\r\n{host}\r\nContent-Type: text/plain\r\nConnection: close\r\nX-Empty: \r\n"
         "Content-Length: 13\r\n\r\nhello\r\nw\xC3\xB6rld"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        HttpClient client(shortLimits());
        // The same headers and body are set for every case; the GET cases expect none of them in
        // the request.
        client.addRequestHeader("Content-Type", "text/plain");
        // Header names match without regard to case. The later "Connection: close" replaces this
        // value but keeps its place, which is why it is expected between Content-Type and X-Empty.
        client.addRequestHeader("connection", "keep-alive");
        client.addRequestHeader("X-Empty", "");
        client.addRequestHeader("Connection", "close");
        const std::string body = "hello\r\nw\xC3\xB6rld";
        client.setRequestBody(body);
        const Exchange result = perform(client, c.method, server.url(c.target));
        EXPECT_EQ(result.failure, "");
        EXPECT_EQ(result.body, "ok");
        std::string expected = c.expected;
        // The 6 is the length of "{host}". Each expected text must contain it, because a failed
        // `find` would make `replace` throw.
        expected.replace(expected.find("{host}"), 6, hostLine(server));
        EXPECT_EQ(server.received(), expected);
    }
}

TEST(HttpClient, ResolvesHostNamesAndKeepsTheTypedHost) {
    // A 204 has no body, so the exchange ends with the head although no length is given.
    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    // The upper-case scheme is accepted, the missing path becomes "/", and the Host line keeps the
    // capitals of the name.
    const Exchange result = perform("GET", "HTTP://LocalHost:" + std::to_string(server.port()));
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.response.statusCode, 204);
    EXPECT_EQ(server.received(), "GET / HTTP/1.1\r\nHost: LocalHost:" + std::to_string(server.port()) +
                                     "\r\nConnection: close\r\n\r\n");
}

// The body is handed over whole, or after a failure kept until taken; neither outlives its exchange.
TEST(HttpClient, HandsOverTheBodyOrWhatArrivedBeforeAFailure) {
    // One client serves all three exchanges, so that leftovers of one could show up in the next.
    HttpClient client(shortLimits());
    // The chunk size of 2 covers "ab"; the "c" stands where the chunk's line end belongs, so the
    // read fails with two body bytes already decoded.
    ScriptedServer cut("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc");
    EXPECT_THROW(client.perform("GET", cut.url()), QuovixError);
    ScriptedServer whole("HTTP/1.1 200 OK\r\n\r\nnew");
    EXPECT_EQ(client.perform("GET", whole.url()), "new");
    // Empty for two reasons: the whole body went out through the return value, and the "ab" of the
    // first exchange, never taken, was dropped.
    EXPECT_EQ(client.takeArrivedBody(), "");
    ScriptedServer cutAgain("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc");
    EXPECT_THROW(client.perform("GET", cutAgain.url()), QuovixError);
    EXPECT_EQ(client.takeArrivedBody(), "ab");
    // Taking the body empties it, so a second call gets nothing.
    EXPECT_EQ(client.takeArrivedBody(), "");
}

// An interim answer is a head without a body. The reader must pass over it and report the status
// and headers of the answer that follows.
const std::string kEarlyHints = "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n";
const std::string kOkAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// What arrives over a real socket, in whatever pieces, gives the reader's results.
TEST(HttpClient, ReadsAnswersAsTheServerSendsThem) {
    // Two chunks of 3 and 2 bytes decode to "abcde". The extension ";x=y" after the first size is
    // ignored, and the chunk of size 0 ends the body.
    const std::string chunked = "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\nX: 1\r\n\r\n"
                                "3;x=y\r\nabc\r\n2\r\nde\r\n0\r\n\r\n";
    const struct {
        const char* name;
        // The steps after the request has been read. With none, the server closes without sending
        // a byte.
        std::vector<ScriptedServer::Step> reply;
        int status;
        std::string reason;
        std::vector<std::string> headers;
        std::string body;
        // Has a default so that the cases without a failure can leave it out.
        std::string failure = {};
    } cases[] = {
        // clang-format off
        {"close without a byte is status 0, no failure", {}, 0, "", {}, ""},
        {"partial head then close", {ScriptedServer::send("HTTP/1.1 200 OK\r\nA: 1\r\nB: ")}, 200, "OK", {"A: 1"}, ""},
        {"close in the middle of a Content-Length body",
         {ScriptedServer::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc")}, 200, "OK",
         {"Content-Length: 100"}, "abc"},
        {"chunked answer in pieces",
         {ScriptedServer::send(chunked.substr(0, 20)), ScriptedServer::pause(30ms), ScriptedServer::send(chunked.substr(20))},
         201, "Created", {"Transfer-Encoding: chunked", "X: 1"}, "abcde"},
        {"an answer dripped a byte at a time", {ScriptedServer::drip(chunked, 1ms)}, 201, "Created",
         {"Transfer-Encoding: chunked", "X: 1"}, "abcde"},
        {"headers stay after a failure",
         {ScriptedServer::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc")}, 200, "OK",
         {"Transfer-Encoding: chunked"}, "ab", "EHTTPClient: Chunk line end missing"},
        {"a 4xx answer is no failure", {ScriptedServer::send("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope")},
         404, "Not Found", {"Content-Length: 4"}, "nope"},
        {"103 and the answer in the same read", {ScriptedServer::send(kEarlyHints + kOkAnswer)}, 200, "OK",
         {"Content-Length: 2"}, "ok"},
        {"100 Continue, the answer in a later read",
         {ScriptedServer::send("HTTP/1.1 100 Continue\r\n\r\n"), ScriptedServer::pause(50ms), ScriptedServer::send(kOkAnswer)},
         200, "OK", {"Content-Length: 2"}, "ok"},
        {"an interim head cut between reads", {ScriptedServer::send(kEarlyHints.substr(0, 30)), ScriptedServer::pause(30ms),
         ScriptedServer::send(kEarlyHints.substr(30) + kOkAnswer)}, 200, "OK", {"Content-Length: 2"}, "ok"},
        {"bytes past the length in the same read", {ScriptedServer::send(kOkAnswer + "HTTP/1.1 200 OK\r\n\r\nmore")}, 200,
         "OK", {"Content-Length: 2"}, "ok"},
        {"bytes past the length in a later read",
         {ScriptedServer::send(kOkAnswer), ScriptedServer::pause(30ms), ScriptedServer::send("more")}, 200, "OK",
         {"Content-Length: 2"}, "ok"},
        {"204 with a length and a body", {ScriptedServer::send("HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello")},
         204, "No Content", {"Content-Length: 5"}, ""},
        {"304 with a body read to the close", {ScriptedServer::send("HTTP/1.1 304 Not Modified\r\nETag: \"a\"\r\n\r\n" +
         std::string(45, 'x'))}, 304, "Not Modified", {"ETag: \"a\""}, ""},
        {"a head of LF-ended lines", {ScriptedServer::send("HTTP/1.1 200 OK\nA: 1\nContent-Length: 2\n\nok")}, 200, "OK",
         {"A: 1", "Content-Length: 2"}, "ok"},
        {"CR LF and LF mixed, split between reads", {ScriptedServer::send("HTTP/1.1 200 OK\r\nA: 1\r"),
         ScriptedServer::pause(30ms), ScriptedServer::send("\nB: 2\n\r\nbody")}, 200, "OK", {"A: 1", "B: 2"}, "body"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The request is read before the reply starts. Closing a socket with unread bytes can
        // reset the connection, and the client might then see an error in place of a plain close.
        std::vector<ScriptedServer::Step> script = {ScriptedServer::awaitRequest()};
        script.insert(script.end(), c.reply.begin(), c.reply.end());
        ScriptedServer server(script);
        const Exchange result = perform("GET", server.url());
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.response.statusCode, c.status);
        EXPECT_EQ(result.response.reasonPhrase, c.reason);
        EXPECT_EQ(result.response.headerLines, c.headers);
        if (c.failure.empty()) {
            EXPECT_EQ(result.body, c.body);
        }
    }
}

// Big bodies grow through several reservations of the buffer, each asking for huge pages.
TEST(HttpClient, ABigBodyArrivesByteForByte) {
    std::string body(80 << 20, '\0');
    // The pattern repeats every 251 bytes. As 251 is prime, a block moved by a power of two, such
    // as 4096, no longer matches: 4096 leaves a remainder of 80. Zeros alone would hide such a
    // mistake.
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 % 251);
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // Once with the length announced, and once without it, where the size is unknown in advance
    // and the close ends the body.
    for (const std::string& head :
         {"HTTP/1.1 200 OK\r\n" + length + "\r\n", std::string("HTTP/1.1 200 OK\r\n\r\n")}) {
        SCOPED_TRACE(head);
        ScriptedServer server({ScriptedServer::awaitRequest(), ScriptedServer::send(head + body)});
        const Exchange result = perform("GET", server.url());
        EXPECT_EQ(result.failure, "");
        // Compared as a bool so that a mismatch prints the size and not two bodies of 80 MB.
        EXPECT_TRUE(result.body == body) << result.body.size() << " bytes";
    }
}

TEST(HttpClient, ReportsConnectionFailures) {
    const std::string refused = std::to_string(refusingLoopbackPort());
    // Must live until the loop is done, because its full queue is what keeps the connection
    // attempt unanswered.
    const FullBacklogListener full;
    const std::string unanswered = std::to_string(full.port());
    const struct {
        const char* name;
        std::string url;
        std::string failure;
    } cases[] = {
        // clang-format off
        {"refused port", "http://127.0.0.1:" + refused + "/", "ESocketError: Connect to 127.0.0.1:" + refused + " failed."},
        {"full accept queue times out", "http://127.0.0.1:" + unanswered + "/x",
         "ESocketError: Connection to 127.0.0.1:" + unanswered + " timed out."},
        // Neither name is handed to the resolver, so no query leaves the machine.
        {"empty host", "http:///x", "ESocketError: Host name resolution for \"\" failed."},
        {"host with a blank", "https://a b/", "ESocketError: Host name resolution for \"a b\" failed."},
        {"scheme refused before any connection", "ftp://127.0.0.1:" + refused + "/",
         "EHTTPClient: Invalid protocol : \"ftp\""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Exchange result = perform("GET", c.url);
        EXPECT_EQ(result.failure, c.failure);
        // Status 0 alone does not mean a failure, since a server closing without a byte gives it
        // too; the failure text tells them apart.
        EXPECT_EQ(result.response.statusCode, 0);
        EXPECT_EQ(result.response.reasonPhrase, "");
        EXPECT_TRUE(result.response.headerLines.empty());
    }
}

// A server that accepts and then stalls must not hold the caller for ever.
TEST(HttpClient, GivesUpOnStalledServers) {
    using Step = ScriptedServer;
    // 219 bytes with the head, so at 20 ms a byte the drip would take over 4 s, well past the 2 s
    // window. The gaps are far below the 400 ms silence limit, so only the rate check can end this
    // exchange.
    const std::string slowBody = "HTTP/1.1 200 OK\r\n\r\n" + std::string(200, 'x');
    const struct {
        const char* name;
        // The final `hold` matters: if the server closed instead, the client would see the end of
        // the answer and not a stall.
        std::vector<ScriptedServer::Step> script;
        std::string failure;
    } cases[] = {
        // clang-format off
        {"silent after the request", {Step::awaitRequest(), Step::hold()},
         "EHTTPClient: Timeout reading data from socket"},
        {"stops in the middle of the body",
         {Step::awaitRequest(), Step::send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), Step::hold()},
         "EHTTPClient: Timeout reading data from socket"},
        {"drips slower than the minimum rate", {Step::awaitRequest(), Step::drip(slowBody, 20ms), Step::hold()},
         "EHTTPClient: Data from socket arrives too slowly"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.script);
        const auto start = std::chrono::steady_clock::now();
        const Exchange result = perform("GET", server.url());
        EXPECT_EQ(result.failure, c.failure);
        // Far above the configured limits, so a loaded machine still passes; it only shows that
        // the wait is bounded.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    }
}

TEST(HttpClient, ReportsWriteFailures) {
    // More than the loopback socket buffers hold, so the writes must wait for the server.
    const std::string body(64 << 20, 'b');
    const struct {
        const char* name;
        // Neither script reads the request. The pause of 3 s outlasts every limit in
        // `shortLimits`, so the client gives up while the connection is still open; the other
        // server closes while most of the body is unsent.
        std::vector<ScriptedServer::Step> script;
        std::string failure;
    } cases[] = {
        // clang-format off
        {"server that never reads", {ScriptedServer::pause(3000ms)}, "EWriteError: Timeout writing data to socket"},
        {"server that closes at once", {ScriptedServer::close()}, "EWriteError: Stream write error"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.script);
        // Built here because the `perform` overload that makes its own client has no way to set a
        // request body.
        HttpClient client(shortLimits());
        client.setRequestBody(body);
        EXPECT_EQ(perform(client, "POST", server.url()).failure, c.failure);
    }
}

} // namespace
