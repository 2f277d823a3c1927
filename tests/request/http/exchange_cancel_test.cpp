// Cancelling an exchange through its observer, from every phase it can wait in.
#include "http/exchange_watch.h"
#include "http/http_client.h"
#include "stalled_exchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {
using namespace std::chrono_literals;

// Cancels once the exchange has waited a while in `phase` (and, for the body, once some of it came).
class CancelInPhase : public ExchangeObserver {
public:
    // `phase` is the phase to cancel in; the cancel comes from a later progress report, not from
    // here.
    explicit CancelInPhase(ExchangePhase phase) : m_phase(phase) {}

    // Returning false is what cancels the exchange. Reports from other phases return true, so the
    // exchange runs on until it stalls in the wanted one.
    bool proceed(const ExchangeProgress& progress) override {
        last = progress;
        if (progress.phase != m_phase) return true;
        // The 200 ms count from the first report in the phase, not from the start of the exchange.
        // Entered at 50 ms, the phase is cancelled by the first report at 250 ms or later.
        if (!m_entered) m_entered = progress.elapsed;
        // Without this condition a body that is slow to start could be cancelled while still
        // empty, and the test would find no stream data to check.
        const bool bodyCame = m_phase != ExchangePhase::ReadingBody || progress.bodyBytes > 0;
        return progress.elapsed - *m_entered < 200ms || !bodyCame;
    }

    // Set before each return, so after the throw it holds the very report that cancelled.
    ExchangeProgress last;

private:
    ExchangePhase m_phase;
    std::optional<std::chrono::steady_clock::duration> m_entered;
};

// Only phases of the network exchange are listed; `BuildingTree` is not among them.
constexpr ExchangePhase kEveryPhase[] = {
    ExchangePhase::Resolving, ExchangePhase::Connecting,  ExchangePhase::TlsHandshake, ExchangePhase::Sending,
    ExchangePhase::Waiting,   ExchangePhase::ReadingHead, ExchangePhase::ReadingBody,
};
} // namespace

TEST(ExchangeCancel, EndsTheExchangeInEveryPhaseKeepingWhatArrived) {
    for (const ExchangePhase phase : kEveryPhase) {
        SCOPED_TRACE(describeProgress({phase}));
        StalledExchange stalled(phase);
        HttpClient client(stalled.settings());
        CancelInPhase observer(phase);
        client.setObserver(&observer);
        client.setRequestBody(stalled.body());
        EXPECT_THROW(client.perform(stalled.method(), stalled.url()), ExchangeCancelled);
        const QByteArray body = client.takeArrivedBody();
        EXPECT_EQ(observer.last.phase, phase);
        if (phase == ExchangePhase::ReadingHead) {
            // The head stalls before it is complete, yet its finished line is already in the
            // response.
            EXPECT_EQ(client.response().headerLines, std::vector<std::string>{"X-First: 1"});
        }
        if (phase == ExchangePhase::ReadingBody) {
            EXPECT_EQ(client.response().headerLines.size(), 2u);
            EXPECT_TRUE(body.startsWith(StalledExchange::kStreamData));
            // The cancelling report counted exactly the bytes that are handed over afterwards.
            EXPECT_EQ(observer.last.bodyBytes, body.size());
        }
    }
}

TEST(ExchangeCancel, ACompleteExchangeReportsItsPhasesInOrder) {
    ScriptedServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    struct Recorder : ExchangeObserver {
        std::vector<ExchangePhase> phases;
        bool proceed(const ExchangeProgress& progress) override {
            // Repeated reports of one phase collapse into one entry, so only the changes are
            // compared.
            if (phases.empty() || phases.back() != progress.phase) phases.push_back(progress.phase);
            return true;
        }
    } recorder;
    HttpClient client;
    client.setObserver(&recorder);
    const QByteArray body = client.perform("GET", server.url());
    EXPECT_EQ(body, "hello");
    const std::vector<ExchangePhase> expected{ExchangePhase::Resolving, ExchangePhase::Connecting,
                                              ExchangePhase::Sending, ExchangePhase::Waiting};
    // Stops the test here when too few phases came, as the next line steps four entries from the
    // start.
    ASSERT_GE(recorder.phases.size(), expected.size());
    EXPECT_EQ(std::vector(recorder.phases.begin(), recorder.phases.begin() + 4), expected);
}
