// The answer's head and body together never grow past the client's ceiling.
#include "base/errors.h"
#include "http/http_client.h"
#include "recording_view.h"
#include "scripted_server.h"
#include "send/send_action.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
using namespace std::chrono_literals;
using S = ScriptedServer;

// 65536 bytes, the number kTooLarge spells out; the two have to change together.
constexpr std::int64_t kCeiling = 64 * 1024;
const std::string kTooLarge = "EOutOfMemory: The answer is larger than 65536 bytes, the most Quovix holds "
                              "for one answer; it was dropped.";

// Lowers the ceiling and leaves the other settings at their defaults, so an endless answer is cut
// off after 64 KiB and the tests end quickly.
ExchangeSettings smallCeiling() {
    ExchangeSettings settings;
    settings.responseCeiling = kCeiling;
    return settings;
}
} // namespace

TEST(ResponseCeiling, EndsEveryKindOfOversizedAnswer) {
    // 4096 bytes, written as 1000 in hex in the chunked row; another size here needs another size
    // line there.
    const std::string block(4096, 'a');
    // The rows vary where the bytes pile up: in a body with a length, read to the close or sent in
    // chunks, or in the head itself. 2^63-1 is the largest signed 64-bit value, so a check that
    // added the head's size to it would overflow. The chunk announced as 40000 hex is 262144
    // bytes, four times the ceiling by itself.
    const struct {
        const char* name;
        std::vector<S::Step> script;
    } cases[] = {
        {"Content-Length body",
         {S::awaitRequest(),
          S::send("HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + std::string(200000, 'b'))}},
        {"endless body read to the close",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\n\r\n"), S::stream(block, 0ms)}},
        {"Content-Length of 2^63-1, sent for ever",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n"),
          S::stream(block, 0ms)}},
        {"endless chunked body",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"),
          S::stream("1000\r\n" + block + "\r\n", 0ms)}},
        {"endless chunks read straight into the body",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"),
          S::stream("5000\r\n" + std::string(0x5000, 'c') + "\r\n", 0ms)}},
        {"one chunk past the ceiling",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40000\r\n"),
          S::stream(block, 0ms)}},
        {"endless header line",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nX-Long: "), S::stream(block, 0ms)}},
        {"endless header lines",
         {S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\n"), S::stream("X-Line: 1\r\n", 0ms)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.script);
        HttpClient client(smallCeiling());
        try {
            client.perform("GET", server.url());
            ADD_FAILURE() << "the answer was taken whole";
        } catch (const QuovixError& error) {
            EXPECT_EQ(error.kindAndMessage(), kTooLarge);
        }
        // The client still hands out what had arrived after perform has thrown, and that may be at
        // most one byte above the ceiling, 65537.
        EXPECT_LE(client.takeArrivedBody().size(), kCeiling + 1);
    }
}

// Both answers carry 60000 bytes: the chunked one adds up 0x5000 twice, 40960, and 0x4a60, 19040.
// That leaves 5536 bytes under the ceiling for the head and the chunk framing.
TEST(ResponseCeiling, AnswersUpToTheCeilingAreTakenWhole) {
    const std::string chunk = std::string(0x5000, 'c');
    for (const std::string& answer :
         {"HTTP/1.1 200 OK\r\nContent-Length: 60000\r\n\r\n" + std::string(60000, 'b'),
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5000\r\n" + chunk + "\r\n5000\r\n" + chunk +
              "\r\n4a60\r\n" + std::string(0x4a60, 'c') + "\r\n0\r\n\r\n"}) {
        ScriptedServer server(answer);
        HttpClient client(smallCeiling());
        EXPECT_EQ(client.perform("GET", server.url()).size(), 60000);
    }
}

TEST(ResponseCeiling, TheSendEndsWithItsMessageAndEmptyViews) {
    ScriptedServer server({S::awaitRequest(), S::send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n"),
                           S::stream(std::string(4096, 'a'), 0ms)});
    const EntryList none;
    RecordingView view;
    runSend({server.url(), "GET", {}, none, {}, none, {}}, view, nullptr, smallCeiling());
    // The whole list is compared, so it also shows that no grid row appears for the Content-Type
    // line, although that head was complete before the body outgrew the ceiling.
    EXPECT_EQ(view.effects,
              (std::vector<std::string>{"clear", "status: Sending GET Request to " + server.url() + " ...",
                                        "status: Request Unsuccessful Error : " + kTooLarge}));
}
