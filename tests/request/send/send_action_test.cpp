#include "send/send_action.h"

#include "base/errors.h"
#include "http/exchange_progress.h"
#include "json_outline.h"
#include "loopback_ports.h"
#include "recording_view.h"
#include "scripted_server.h"
#include "json/json_document.h"
#include "json/json_tree_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {
using Effects = std::vector<std::string>;

struct Entry {
    std::string name;
    std::string value;
    bool ticked;
};

struct Form {
    std::string method = "GET";
    std::string url{};
    std::string content{};
    std::vector<Entry> queries{};
    std::vector<Entry> headers{};
};

Effects send(const Form& form) {
    EntryList queries, headers;
    TickStates queryTicks, headerTicks;
    for (const Entry& e : form.queries) {
        queries.appendPair(e.name, e.value);
        queryTicks.push_back(e.ticked);
    }
    for (const Entry& e : form.headers) {
        headers.appendPair(e.name, e.value);
        headerTicks.push_back(e.ticked);
    }
    RecordingView view;
    runSend({form.url, form.method, RequestBody::referring(form.content), queries, queryTicks, headers,
             headerTicks},
            view);
    return view.effects;
}

std::string host(const ScriptedServer& server) {
    return "127.0.0.1:" + std::to_string(server.port());
}
} // namespace

TEST(SendAction, GetShowsHeadersBodyAndOutcomeInOrder) {
    ScriptedServer server(
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n"
        "Content-Length: 9\r\n\r\none\r\ntwo\n");
    const std::string url = server.url("/items");
    const Effects effects = send({.url = url,
                                  .queries = {{"a", "1", true}, {"b", "2", false}},
                                  .headers = {{"Accept", "text/html", true}}});
    EXPECT_EQ(effects, (Effects{
                           "clear",
                           "status: Sending GET Request to " + url + " ...",
                           "grid: Content-Type| text/plain",
                           "grid: Set-Cookie| a=1", // every repeat shows the first line's value
                           "grid: Set-Cookie| a=1",
                           "grid: Content-Length| 9",
                           "status: Status : 200 OK",
                           "raw: one",
                           "raw: two",
                           "status: The request was successful. Status : 200 OK",
                       }));
    // GET carries no headers from the list and the query suffix follows the typed URL.
    EXPECT_EQ(server.received(),
              "GET /items?a=1& HTTP/1.1\r\nHost: " + host(server) + "\r\nConnection: close\r\n\r\n");
}

TEST(SendAction, PostSendsTickedHeadersAndTheBody) {
    ScriptedServer server("HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n");
    const std::string url = server.url("/");
    const Effects effects = send({.method = "POST",
                                  .url = url,
                                  .content = "line 1\r\nä",
                                  .headers = {{"Accept", "text/html", true},
                                              {"accept", "application/json", true},
                                              {"X-Off", "1", false}}});
    EXPECT_EQ(effects, (Effects{
                           "clear",
                           "status: Sending POST Request to " + url + " ...",
                           "status: 201 Created",
                           "grid: Content-Length| 0",
                           "status: The request was successful. 201 Created",
                       }));
    EXPECT_EQ(server.received(),
              "POST / HTTP/1.1\r\nHost: " + host(server) +
                  "\r\naccept: text/html\r\nContent-Length: 10\r\nConnection: close\r\n\r\n"
                  "line 1\r\nä");
}

TEST(SendAction, OtherMethodTextsAreRefusedWithAMessageBox) {
    for (const char* method : {"PUT ", "get", "Post", ""}) {
        SCOPED_TRACE(method);
        const Effects effects = send({.method = method, .url = "http://127.0.0.1:1/"});
        EXPECT_EQ(effects, (Effects{
                               "clear",
                               std::string("msgbox: Method ") + method + " not yet supported",
                               "status: Request Unsuccessful Error : Request method not yet supported",
                           }));
    }
}

TEST(SendAction, FailuresBecomeTheOutcomeMessage) {
    const std::string refused = "127.0.0.1:" + std::to_string(refusingLoopbackPort());
    const struct {
        const char* name;
        std::string url;
        std::string outcome;
    } cases[] = {
        {"no scheme", "example.test/a", "EHTTPClient: Invalid protocol : \"\""},
        {"refused connection", "http://" + refused + "/", "ESocketError: Connect to " + refused + " failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Effects effects = send({.url = c.url});
        ASSERT_EQ(effects.size(), 3u);
        EXPECT_EQ(effects.back(), "status: Request Unsuccessful Error : " + c.outcome);
    }
}

TEST(SendAction, JsonContentTypeIsTestedOnTheFirstHeaderCaseSensitively) {
    const struct {
        const char* name;
        std::string headers;
        bool handedOn;
    } cases[] = {
        {"charset parameter", "Content-Type: application/json; charset=utf-8\r\n", true},
        {"name in small letters", "content-type: application/json\r\n", true},
        {"value in other case", "Content-Type: Application/JSON\r\n", false},
        {"problem+json", "Content-Type: application/problem+json\r\n", false},
        {"only the first line counts", "Content-Type: text/plain\r\nContent-Type: application/json\r\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server("HTTP/1.1 200 OK\r\n" + c.headers + "Content-Length: 4\r\n\r\nnull");
        const Effects effects = send({.url = server.url()});
        const bool handedOn = std::find(effects.begin(), effects.end(), "json: document") != effects.end();
        EXPECT_EQ(handedOn, c.handedOn);
    }
}

TEST(SendAction, FailedExchangeLeavesViewsEmptyButStillTestsTheContentType) {
    ScriptedServer server(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
        "2\r\n[]XX");
    const Effects effects = send({.url = server.url()});
    EXPECT_EQ(effects, (Effects{
                           "clear",
                           "status: Sending GET Request to " + server.url() + " ...",
                           "json: none",
                           "status: Request Unsuccessful Error : EHTTPClient: Chunk line end missing",
                       }));
}

TEST(SendAction, StatusLineHidesTheUrlPassword) {
    ScriptedServer server("HTTP/1.1 204 No Content\r\n\r\n");
    const std::string port = std::to_string(server.port());
    const Effects effects = send({.url = "http://ann:s3cret@127.0.0.1:" + port + "/"});
    EXPECT_EQ(effects.at(1), "status: Sending GET Request to http://ann:***@127.0.0.1:" + port + "/ ...");
    // What is sent keeps the password.
    EXPECT_NE(server.received().find("Authorization: Basic YW5uOnMzY3JldA==\r\n"), std::string::npos);
}

namespace {

// Writes down the tree and the raw view's line ends as well, each checked against a count over the
// whole body.
class ResultView : public RecordingView {
public:
    std::string tree;
    qint64 lineEnds = -1;
    qint64 lineEndsCountedAtOnce = -1;

    void showRawBody(const QByteArray& body, LineEndIndex arrivedLineEnds) override {
        LineEndIndex atOnce;
        atOnce.extend(body.constData(), body.size());
        lineEnds = arrivedLineEnds.lineEndsBefore(body.constData(), body.size(), body.size());
        lineEndsCountedAtOnce = atOnce.lineEndsBefore(body.constData(), body.size(), body.size());
        RecordingView::showRawBody(body, std::move(arrivedLineEnds));
    }
    void showJsonDocument(std::shared_ptr<JsonDocument> document) override {
        if (document) tree = documentOutline(*document);
        RecordingView::showJsonDocument(std::move(document));
    }
};

} // namespace

// The tree's parse and the count of line ends start while the body arrives; what the views show is
// still what arrived, however it came.
TEST(SendAction, AJsonAnswerShowsWhatArrivedHoweverItArrives) {
    std::string body = "[\r\n";
    for (int i = 0; i < 20000; ++i)
        body += "  {\"id\": " + std::to_string(i) + ", \"name\": \"user\\n" + std::to_string(i) + "\"},\r\n";
    body += "  null\r\n]\r\n";
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    const std::size_t third = body.size() / 3;
    std::string chunked;
    for (std::size_t at = 0; at < body.size(); at += 4000) {
        const std::string chunk = body.substr(at, 4000);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        chunked += size + chunk + "\r\n";
    }
    using S = ScriptedServer;
    const struct {
        const char* name;
        std::vector<S::Step> script;
    } cases[] = {
        {"its length, in pieces",
         {S::awaitRequest(), S::send(head + length + body.substr(0, third)),
          S::pause(std::chrono::milliseconds(30)), S::send(body.substr(third, third)),
          S::pause(std::chrono::milliseconds(30)), S::send(body.substr(2 * third))}},
        {"short of its length, then closed",
         {S::awaitRequest(),
          S::send(head + "Content-Length: " + std::to_string(body.size() + 100) + "\r\n\r\n" + body)}},
        {"chunked",
         {S::awaitRequest(), S::send(head + "Transfer-Encoding: chunked\r\n\r\n" + chunked + "0\r\n\r\n")}},
        {"to the close", {S::awaitRequest(), S::send(head + "\r\n" + body)}},
    };
    const std::string expectedTree = jsonOutline(body);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.script);
        EntryList none;
        ResultView view;
        runSend({server.url(), "GET", {}, none, {}, none, {}}, view);
        EXPECT_EQ(view.effects.back(), "status: The request was successful. Status : 200 OK");
        EXPECT_TRUE(view.tree == expectedTree) << view.tree.substr(0, 200);
        EXPECT_EQ(view.lineEnds, 20003);
        EXPECT_EQ(view.lineEndsCountedAtOnce, 20003);
    }
}

namespace {

// An answer announced as JSON that ends with the close, so the tree's parse starts once the body is whole.
std::string jsonToTheClose(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + body;
}

// Writes down the labels of the tree it is shown.
class TreeLabelsView : public RecordingView {
public:
    std::vector<std::string> labels;

    void showJsonDocument(std::shared_ptr<JsonDocument> document) override {
        if (document)
            walkJsonTree(*document, [&](std::size_t, std::string_view label) { labels.emplace_back(label); });
        RecordingView::showJsonDocument(std::move(document));
    }
};

// Writes down what it hears and says stop once the tree is being built.
class TreeCancellingObserver : public ExchangeObserver {
public:
    bool proceed(const ExchangeProgress& progress) override {
        heard.push_back(progress);
        return progress.phase != ExchangePhase::BuildingTree;
    }

    std::vector<ExchangeProgress> heard;
};

} // namespace

// The raw view shows the body first; then the tree holds its value, or nothing for a text without one.
TEST(SendAction, AJsonBodyShowsItsTreeAfterTheRawView) {
    const struct {
        const char* body;
        std::vector<std::string> raw;
        std::vector<std::string> labels; // empty: "json: none"
    } cases[] = {
        {R"({"a":[1]})", {R"(raw: {"a":[1]})"}, {"{ \"a\" : [1] }", "a", "[1]", "0", "1"}},
        {"", {}, {}},
        {" \r\n\t", {"raw:  ", "raw: \t"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ScriptedServer server(jsonToTheClose(c.body));
        const EntryList none;
        TreeLabelsView view;
        runSend({server.url(), "GET", {}, none, {}, none, {}}, view);
        ASSERT_GE(view.effects.size(), 6u + c.raw.size());
        EXPECT_EQ(std::vector(view.effects.begin() + 4, view.effects.end() - 2), c.raw);
        EXPECT_EQ(view.effects.end()[-2], c.labels.empty() ? "json: none" : "json: document");
        EXPECT_EQ(view.labels, c.labels);
        EXPECT_EQ(view.effects.back(), "status: The request was successful. Status : 200 OK");
    }
}

// A body the parser rejects leaves the Send as the parse's failure, after the raw view, with no tree.
TEST(SendAction, AFailedParseLeavesWithItsMessageAfterTheRawView) {
    const struct {
        const char* body;
        ErrorKind kind;
        const char* message;
    } cases[] = {
        {"123abc", ErrorKind::EScannerError, "Invalid character at line 0, pos 3: 'a'"},
        {"\"abc", ErrorKind::EScannerError, "string exceeds end of line 0"},
        {"[1,2,]", ErrorKind::EJSONParser, "Error at line 0, Pos 6:Unexpected token (]) encountered."},
        {R"({"a":1,"a":2})", ErrorKind::EJSONParser, "Duplicate object member: \"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ScriptedServer server(jsonToTheClose(c.body));
        const EntryList none;
        RecordingView view;
        std::optional<QuovixError> failure;
        try {
            runSend({server.url(), "GET", {}, none, {}, none, {}}, view);
        } catch (const QuovixError& error) {
            failure = error;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->message(), c.message);
        EXPECT_EQ(view.effects.back(), "raw: " + std::string(c.body));
    }
}

// The observer hears the tree's parse on the clock that began with the Send, and may cancel it.
TEST(SendAction, TheObserverHearsTheTreesParseOnTheSendsClockAndMayCancelIt) {
    // Long enough to parse that it is still running at the first report, even on a fast machine.
    const std::string body =
        "[" + QByteArray(16 << 20, '1').replace(QByteArray("11"), QByteArray("1,")).toStdString() + "1]";
    const auto answerDelay = std::chrono::milliseconds(300);
    using S = ScriptedServer;
    ScriptedServer server({S::awaitRequest(), S::pause(answerDelay), S::send(jsonToTheClose(body))});
    const EntryList none;
    RecordingView view;
    TreeCancellingObserver observer;
    runSend({server.url(), "GET", {}, none, {}, none, {}}, view, &observer);

    EXPECT_EQ(std::count(view.effects.begin(), view.effects.end(), "json: document") +
                  std::count(view.effects.begin(), view.effects.end(), "json: none"),
              0)
        << "no tree after a cancel";
    EXPECT_EQ(view.effects.back(),
              "status: The request was successful. Status : 200 OK The JSON tree was not built: cancelled by "
              "the user.");
    ASSERT_FALSE(observer.heard.empty());
    const ExchangeProgress& last = observer.heard.back();
    EXPECT_EQ(last.phase, ExchangePhase::BuildingTree);
    EXPECT_EQ(std::count_if(observer.heard.begin(), observer.heard.end(),
                            [](const ExchangeProgress& p) { return p.phase == ExchangePhase::BuildingTree; }),
              1)
        << "nobody is asked again once they said stop";
    EXPECT_EQ(last.bodyBytes, std::int64_t(body.size()));
    EXPECT_LE(last.treeBytesRead, std::int64_t(body.size()));
    // The answer came only after its delay: a clock started for the parse would tell less.
    EXPECT_GE(last.elapsed, answerDelay) << "the Send's clock goes on";
    for (const ExchangeProgress& heard : observer.heard)
        EXPECT_LE(heard.elapsed, last.elapsed) << "one clock for the exchange and the tree";
}
