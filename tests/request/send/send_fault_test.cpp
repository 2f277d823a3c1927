// A Send whose answer fails at each moment of its arrival, for each way a body arrives: the user reads
// the failure's outcome message, sees exactly the body bytes that arrived and nothing else, and once the
// Send has returned nothing but the views holds the body, so no thread can still be reading it. The
// suite runs under AddressSanitizer and ThreadSanitizer; the body's first reservation and the step of
// the parse that follows it are lowered so that small bodies take every path of big ones.
#include "base/errors.h"
#include "http/exchange_progress.h"
#include "scripted_server.h"
#include "send/send_action.h"
#include "send/send_view.h"
#include "json/json_document.h"
#ifdef _WIN32
#include "windows_root_store.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;
using S = ScriptedServer;

enum class Fault { Reset, ShortClose, TimeOut, Cancel, Ceiling, BadChunk };
enum class Moment { InHead, FirstRead, HalfWay, LastByteMissing, AfterLastByte };
enum class Body { JsonBelowStep, JsonAboveStep, JsonChunked, JsonBigChunks, JsonToClose, TextWithLength };

constexpr std::int64_t kFirstReservation = 64 << 10;
constexpr std::size_t kParseStep = 16 << 10;
constexpr std::size_t kChunkSize = 4096;
// Chunks this big are read straight into the body, each with the framing after it.
constexpr std::size_t kBigChunkSize = 20000;
constexpr std::string_view kStatusLine = "HTTP/1.1 200 OK\r\n";

std::string jsonArray(std::size_t atLeast) {
    std::string text = "[";
    while (text.size() < atLeast)
        text += "{\"n\":1234567,\"s\":\"x\"},";
    return text + "0]";
}

std::string textLines(std::size_t atLeast) {
    std::string text;
    while (text.size() < atLeast)
        text += "plain line\r\n";
    return text;
}

std::string hex(std::size_t value) {
    char digits[20];
    return {digits, std::size_t(std::snprintf(digits, sizeof digits, "%zX", value))};
}

// An answer as it goes over the wire, and where on the wire each body byte ends.
struct Answer {
    std::string head;
    std::string body;
    std::size_t chunkSize = 0; // 0: not chunked

    bool chunked() const { return chunkSize > 0; }
    bool isJson() const { return head.find("application/json") != std::string::npos; }
    bool endsAtClose() const { return !chunked() && head.find("Content-Length") == std::string::npos; }
    std::string wire() const {
        if (!chunked()) return head + body;
        std::string wire = head;
        for (std::size_t at = 0; at < body.size(); at += chunkSize) {
            const std::string chunk = body.substr(at, chunkSize);
            wire += hex(chunk.size()) + "\r\n" + chunk + "\r\n";
        }
        return wire + "0\r\n\r\n";
    }
    // The wire up to just after body byte `count`; with every byte, the whole wire.
    std::size_t wireOffset(std::size_t count) const {
        if (count == body.size()) return wire().size();
        if (!chunked()) return head.size() + count;
        const std::size_t framing = hex(chunkSize).size() + 4;
        const std::size_t whole = count / chunkSize, rest = count % chunkSize;
        const std::size_t partSize = std::min(chunkSize, body.size() - whole * chunkSize);
        return head.size() + whole * (chunkSize + framing) + (rest ? hex(partSize).size() + 2 + rest : 0);
    }
    // The wire up to the chunk that holds body byte `count`, then a chunk header no reader takes.
    std::string wireWithBadChunkAt(std::size_t count) const {
        const std::size_t boundary = count / chunkSize * chunkSize;
        return wire().substr(0, wireOffset(boundary)) + "FFFFFFFFFFFFFFFFFFFF\r\n";
    }
};

Answer answerOf(Body body) {
    switch (body) {
    case Body::JsonBelowStep: return {"Content-Type: application/json\r\n", jsonArray(20000)};
    case Body::JsonAboveStep: return {"Content-Type: application/json\r\n", jsonArray(600000)};
    case Body::JsonChunked:
        return {"Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", jsonArray(100000),
                kChunkSize};
    case Body::JsonBigChunks:
        return {"Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", jsonArray(100000),
                kBigChunkSize};
    case Body::JsonToClose: return {"Content-Type: application/json\r\n", jsonArray(100000)};
    case Body::TextWithLength: return {"Content-Type: text/plain\r\n", textLines(30000)};
    }
    return {};
}

Answer answerFor(Body kind) {
    Answer answer = answerOf(kind);
    if (!answer.chunked() && kind != Body::JsonToClose)
        answer.head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    answer.head = std::string(kStatusLine) + answer.head + "\r\n";
    return answer;
}

// How many body bytes have arrived at a moment; in the head, none (the cut falls inside the status line).
std::size_t bodyBytesAt(Moment moment, const Answer& answer) {
    const std::size_t size = answer.body.size();
    switch (moment) {
    case Moment::InHead: return 0;
    case Moment::FirstRead: return 100;
    case Moment::HalfWay: return size / 2;
    case Moment::LastByteMissing: return size - 1;
    case Moment::AfterLastByte: return size;
    }
    return 0;
}

std::size_t wireBytesAt(Moment moment, const Answer& answer) {
    return moment == Moment::InHead ? kStatusLine.size() / 2 : answer.wireOffset(bodyBytesAt(moment, answer));
}

// Records what the window would show, and keeps the body and the tree it was handed.
struct FaultView : SendView {
    std::vector<std::string> statusTexts;
    QByteArray rawBody;
    std::shared_ptr<JsonDocument> tree;

    void clearResponseViews() override {}
    void setStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void showMessageBox(const std::string&) override {}
    void appendGridRows(const std::vector<HeaderRow>&) override {}
    void showRawBody(const QByteArray& body, LineEndIndex) override { rawBody = body; }
    void showJsonDocument(std::shared_ptr<JsonDocument> document) override { tree = std::move(document); }
};

// Cancels once the wire has brought `cut` bytes, or while the tree is built.
struct CancelAt : ExchangeObserver {
    std::int64_t cut;
    explicit CancelAt(std::size_t wireBytes) : cut(std::int64_t(wireBytes)) {}
    bool proceed(const ExchangeProgress& progress) override {
        return progress.phase != ExchangePhase::BuildingTree && progress.bytesReceived < cut;
    }
};

// What the user is to see.
struct Expected {
    enum class End { Message, Thrown } end = End::Message;
    std::string messageStart;       // the outcome message, or the thrown error's kind and message
    std::optional<std::string> raw; // the raw view's bytes; none when no body is shown
    bool tree = false;
    bool treeMayBeCancelled = false; // the parse still ran when the user cancelled
};

constexpr std::string_view kSuccess = "The request was successful. Status : 200 OK";
constexpr std::string_view kFailure = "Request Unsuccessful Error : ";

Expected success(const Answer& answer, bool treeMayBeCancelled = false) {
    return {Expected::End::Message, std::string(kSuccess), answer.body, answer.isJson(), treeMayBeCancelled};
}

Expected failure(std::string kindAndMessage) {
    return {Expected::End::Message, std::string(kFailure) + kindAndMessage, std::nullopt, false};
}

Expected expectedFor(Fault fault, Moment moment, const Answer& answer, std::int64_t ceiling) {
    const std::string arrived = answer.body.substr(0, bodyBytesAt(moment, answer));
    const bool whole = moment == Moment::AfterLastByte;
    const bool wholeWithoutClose = whole && !answer.endsAtClose();
    switch (fault) {
    case Fault::Reset:
        return wholeWithoutClose ? success(answer) : failure("EHTTPClient: Error reading data from socket");
    case Fault::TimeOut:
        return wholeWithoutClose ? success(answer) : failure("EHTTPClient: Timeout reading data from socket");
    case Fault::ShortClose:
        if (whole) return success(answer);
        if (moment == Moment::InHead) // a status line cut short is no answer, and no failure either
            return {Expected::End::Message, "The request was successful. Status : 0 ", std::nullopt, false};
        if (answer.isJson()) return {Expected::End::Thrown, "EJSONParser: ", arrived, false};
        return {Expected::End::Message, std::string(kSuccess), arrived, false};
    case Fault::Cancel:
        if (wholeWithoutClose) return success(answer, answer.isJson());
        return {Expected::End::Message,
                std::string(kFailure) + "Cancelled by the user; " + std::to_string(arrived.size()) +
                    " bytes of the body had arrived.",
                arrived, false};
    case Fault::Ceiling:
        if (!whole)
            return failure("EOutOfMemory: The answer is larger than " + std::to_string(ceiling) + " bytes");
        // The body fills the ceiling, which leaves its tree no room.
        if (answer.isJson()) return {Expected::End::Thrown, "EOutOfMemory: ", answer.body, false};
        return success(answer);
    case Fault::BadChunk: return failure("EHTTPClient: Chunk too big");
    }
    return {};
}

// The memory the reader counts for the head's lines: each line and its string.
std::int64_t headMemory(const Answer& answer) {
    std::int64_t bytes = 0;
    std::size_t at = answer.head.find("\r\n") + 2; // after the status line
    for (std::size_t end; (end = answer.head.find("\r\n", at)) != at; at = end + 2)
        bytes += std::int64_t(end - at + sizeof(std::string));
    return bytes;
}

std::vector<S::Step> scriptFor(Fault fault, Moment moment, const Answer& answer) {
    const std::string wire = answer.wire();
    const std::string cut = wire.substr(0, wireBytesAt(moment, answer));
    switch (fault) {
    case Fault::Reset: return {S::awaitRequest(), S::send(cut), S::pause(100ms), S::reset()};
    case Fault::ShortClose: return {S::awaitRequest(), S::send(cut)};
    case Fault::TimeOut:
    case Fault::Cancel: return {S::awaitRequest(), S::send(cut), S::hold()};
    case Fault::Ceiling: return {S::awaitRequest(), S::send(wire)};
    case Fault::BadChunk:
        return {S::awaitRequest(), S::send(answer.wireWithBadChunkAt(bodyBytesAt(moment, answer))),
                S::hold()};
    }
    return {};
}

struct FaultCase {
    Fault fault;
    Moment moment;
    Body body;
};

// Every fault at every moment of every body, but a bad chunk header only where a chunk header comes.
std::vector<FaultCase> everyCase() {
    std::vector<FaultCase> cases;
    for (const Fault fault : {Fault::Reset, Fault::ShortClose, Fault::TimeOut, Fault::Cancel, Fault::Ceiling})
        for (const Moment moment : {Moment::InHead, Moment::FirstRead, Moment::HalfWay,
                                    Moment::LastByteMissing, Moment::AfterLastByte})
            for (const Body body : {Body::JsonBelowStep, Body::JsonAboveStep, Body::JsonChunked,
                                    Body::JsonBigChunks, Body::JsonToClose, Body::TextWithLength})
                cases.push_back({fault, moment, body});
    for (const Moment moment : {Moment::FirstRead, Moment::HalfWay, Moment::LastByteMissing})
        for (const Body body : {Body::JsonChunked, Body::JsonBigChunks})
            cases.push_back({Fault::BadChunk, moment, body});
    return cases;
}

std::string caseName(const FaultCase& c) {
    static const char* faults[] = {"Reset", "ShortClose", "TimeOut", "Cancel", "Ceiling", "BadChunk"};
    static const char* moments[] = {"InHead", "FirstRead", "HalfWay", "LastByteMissing", "AfterLastByte"};
    static const char* bodies[] = {"JsonBelowStep", "JsonAboveStep", "JsonChunked",
                                   "JsonBigChunks", "JsonToClose",   "TextWithLength"};
    return std::string(faults[int(c.fault)]) + "_" + moments[int(c.moment)] + "_" + bodies[int(c.body)];
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << caseName(c);
}

class SendFault : public testing::TestWithParam<FaultCase> {};

TEST_P(SendFault, ShowsTheOutcomeAndExactlyTheBytesThatArrived) {
    const auto [fault, moment, kind] = GetParam();
#ifdef _WIN32
    if (fault == Fault::Reset && runsUnderWine())
        GTEST_SKIP()
            << "Wine closes the server's socket in order even when told not to linger: no reset comes";
#endif
    const Answer answer = answerFor(kind);

    ExchangeSettings settings;
    settings.bodyReservation = kFirstReservation;
    settings.arrivingParseStep = kParseStep;
    settings.waits.silence = 300ms;
    if (fault == Fault::Ceiling)
        settings.responseCeiling = moment == Moment::InHead
                                       ? 4
                                       : headMemory(answer) + std::int64_t(bodyBytesAt(moment, answer)) -
                                             (moment == Moment::AfterLastByte ? 0 : 1);
    const Expected expected = expectedFor(fault, moment, answer, settings.responseCeiling);

    S server(scriptFor(fault, moment, answer));
    CancelAt cancel(wireBytesAt(moment, answer));
    const EntryList none;
    FaultView view;
    std::string thrown;
    try {
        runSend({server.url("/fault"), "GET", {}, none, {}, none, {}}, view,
                fault == Fault::Cancel ? &cancel : nullptr, settings);
    } catch (const QuovixError& error) {
        thrown = error.kindAndMessage();
    }

    if (expected.end == Expected::End::Thrown) {
        EXPECT_EQ(thrown.substr(0, expected.messageStart.size()), expected.messageStart) << thrown;
    } else {
        ASSERT_TRUE(thrown.empty()) << thrown;
        ASSERT_FALSE(view.statusTexts.empty());
        SCOPED_TRACE(view.statusTexts.back());
        const std::string& message = view.statusTexts.back();
        EXPECT_EQ(message.substr(0, expected.messageStart.size()), expected.messageStart) << message;
        const bool treeCancelled = message.ends_with("The JSON tree was not built: cancelled by the user.");
        EXPECT_TRUE(!treeCancelled || expected.treeMayBeCancelled) << message;
        // A failed exchange whose head announced JSON empties the tree.
        EXPECT_EQ(view.tree != nullptr, expected.tree && !treeCancelled);
    }
    const std::string expectedRaw = expected.raw.value_or("");
    EXPECT_EQ(view.rawBody.size(), qsizetype(expectedRaw.size()));
    EXPECT_TRUE(view.rawBody.toStdString() == expectedRaw) << "the raw view shows other bytes than arrived";
    // Byte for byte above; here, that nothing else still holds the body: neither the client nor a parse.
    view.tree.reset();
    if (!view.rawBody.isEmpty()) {
        EXPECT_TRUE(view.rawBody.isDetached());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, SendFault, testing::ValuesIn(everyCase()),
                         [](const testing::TestParamInfo<FaultCase>& info) { return caseName(info.param); });

} // namespace
