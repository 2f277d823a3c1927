// A Send cancelled through its observer: what had arrived is shown, no JSON tree, one clear message.
#include "http/exchange_progress.h"
#include "recording_view.h"
#include "send/send_action.h"
#include "stalled_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {
using namespace std::chrono_literals;

// Cancels once some of the body has arrived.
struct CancelAfterBodyBytes : ExchangeObserver {
    // Returning false stops the exchange, so the cut comes at the first report that counts at
    // least three pieces of stream data. More may have arrived by then, which is why the test
    // takes three as a lower bound and counts the real number.
    bool proceed(const ExchangeProgress& progress) override {
        return progress.bodyBytes <
               3 * std::int64_t(std::char_traits<char>::length(StalledExchange::kStreamData));
    }
};
} // namespace

TEST(SendCancel, ShowsTheHeadersAndBodyThatArrivedAndNoTree) {
    StalledExchange stalled(ExchangePhase::ReadingBody);
    const EntryList none;
    RecordingView view;
    CancelAfterBodyBytes observer;
    runSend({stalled.url(), "GET", {}, none, {}, none, {}}, view, &observer, stalled.settings());

    const std::vector<std::string> start{"clear", "status: Sending GET Request to " + stalled.url() + " ...",
                                         "grid: Content-Type| application/json",
                                         "grid: Transfer-Encoding| chunked"};
    // This has to be an ASSERT, because the next check copies the first four effects and would run
    // past the end of a shorter list.
    ASSERT_GE(view.effects.size(), start.size() + 2);
    EXPECT_EQ(std::vector(view.effects.begin(), view.effects.begin() + 4), start);
    const auto rawLines = std::count(view.effects.begin(), view.effects.end(), "raw: data: x");
    EXPECT_GE(rawLines, 3);
    // Four opening effects, the raw lines and one closing status make up the whole list, so with
    // three raw lines the size is 8. Any further effect, such as a tree, breaks the sum.
    EXPECT_EQ(view.effects.size(), start.size() + std::size_t(rawLines) + 1)
        << "no JSON tree from a cut body";
    // Each raw line stands for 8 bytes, its seven visible characters and a line end, so three
    // lines give 24.
    EXPECT_EQ(view.effects.back(), "status: Request Unsuccessful Error : Cancelled by the user; " +
                                       std::to_string(rawLines * 8) + " bytes of the body had arrived.");
}

TEST(SendCancel, APostCancelledWhileWaitingReachedTheServerOnce) {
    StalledExchange stalled(ExchangePhase::Waiting);
    const EntryList none;
    RecordingView view;
    struct CancelWhenWaiting : ExchangeObserver {
        bool proceed(const ExchangeProgress& progress) override {
            return progress.phase != ExchangePhase::Waiting;
        }
    } observer;
    runSend({stalled.url(), "POST", RequestBody::referring("once"), none, {}, none, {}}, view, &observer,
            stalled.settings());
    EXPECT_EQ(view.effects.back(),
              "status: Request Unsuccessful Error : Cancelled by the user; 0 bytes of the body had arrived.");
    const std::string received = stalled.received();
    EXPECT_EQ(received.find("POST "), 0u);
    // Searching from index 1 skips the request found at 0, so a second sending would show up here.
    EXPECT_EQ(received.find("POST ", 1), std::string::npos);
    EXPECT_EQ(received.substr(received.size() - 4), "once");
}
