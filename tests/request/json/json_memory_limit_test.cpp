// A JSON tree takes memory of its own, for some texts many times their size; it fits within what
// one answer may hold beside its body, or the parse ends with a message before taking more.
#include "base/errors.h"
#include "recording_view.h"
#include "scripted_server.h"
#include "send/send_action.h"
#include "json/json_document.h"
#include "json/json_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using S = ScriptedServer;

constexpr std::size_t kRoomy = 64 << 20;

std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    result.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

std::string objectOfKeys(std::size_t keys) {
    std::string body = "{";
    for (std::size_t i = 0; i < keys; ++i)
        body += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return body + "}";
}

std::optional<QuovixError> parseFailure(const std::string& body, std::size_t memoryLimit) {
    try {
        EXPECT_TRUE(parseJsonDocument(QByteArray::fromStdString(body), memoryLimit));
        return std::nullopt;
    } catch (const QuovixError& error) {
        return error;
    }
}

std::string jsonAnswer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(JsonMemoryLimit, CostlyShapesGiveTheirTreeWithinTheLimitAndAMessageBeyondIt) {
    const std::size_t count = 100'000;
    const struct {
        const char* name;
        std::string body;
        std::size_t tooLittle; // the tree needs more than this
    } cases[] = {
        {"array of one-byte numbers", "[" + repeated("1,", count) + "1]", 1 << 20},
        {"string whose escapes make a copy", "\"" + repeated("\\n", count) + "\"", count / 2},
        {"object of many keys", objectOfKeys(count), 1 << 20},
        {"deep nesting", repeated("[", count) + repeated("]", count), 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parseFailure(c.body, kRoomy));
        const std::optional<QuovixError> failure = parseFailure(c.body, c.tooLittle);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), ErrorKind::EOutOfMemory);
        EXPECT_EQ(failure->message(), "The JSON tree of this answer would take more than " +
                                          std::to_string(c.tooLittle) +
                                          " bytes, the most Quovix holds for it; it is not shown.");
    }
}

TEST(JsonMemoryLimit, StringsWithoutEscapesAreViewsOfTheBodyAndTakeNoMore) {
    EXPECT_FALSE(parseFailure("[\"" + std::string(1 << 20, 's') + "\"]", 4096));
}

TEST(JsonMemoryLimit, TheSendCountsTheTreeAgainstWhatOneAnswerMayHold) {
    const std::string body = "[" + repeated("1,", 2'000) + "1]";
    const std::string answer = jsonAnswer(body);
    const EntryList none;
    for (const bool roomy : {true, false}) {
        SCOPED_TRACE(roomy ? "roomy" : "tight");
        ScriptedServer server({S::awaitRequest(), S::send(answer)});
        ExchangeSettings settings;
        // The whole answer fits either way; the tree beside it only in the roomy one.
        settings.responseCeiling = std::int64_t(answer.size()) + (roomy ? kRoomy : 4096);
        RecordingView view;
        std::optional<QuovixError> failure;
        try {
            runSend({server.url(), "GET", {}, none, {}, none, {}}, view, nullptr, settings);
        } catch (const QuovixError& error) {
            failure = error;
        }
        const bool shown = std::count(view.effects.begin(), view.effects.end(), "json: document") == 1;
        EXPECT_EQ(shown, roomy);
        EXPECT_EQ(failure.has_value(), !roomy);
        if (failure) {
            EXPECT_EQ(failure->kind(), ErrorKind::EOutOfMemory);
            // As with any failed parse: the status line keeps the status and the raw view shows the body.
            ASSERT_GE(view.effects.size(), 2u);
            EXPECT_EQ(view.effects[view.effects.size() - 2], "status: Status : 200 OK");
            EXPECT_TRUE(view.effects.back() == "raw: " + body);
        }
    }
}
