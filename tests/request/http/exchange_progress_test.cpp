// The progress text and when it is due.
#include "http/exchange_progress.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ExchangeProgress, TextShowsPhaseOrBytesRateAndElapsedTime) {
    const struct {
        ExchangeProgress progress;
        const char* text;
    } cases[] = {
        {{ExchangePhase::Resolving, 700ms}, "Looking up the host name \u00B7 0:00 \u00B7 Escape cancels"},
        {{ExchangePhase::Waiting, 65s}, "Waiting for the answer \u00B7 1:05 \u00B7 Escape cancels"},
        {{ExchangePhase::ReadingHead, 2s, 1000},
         "Receiving the headers: 1000 bytes at 500 bytes/s \u00B7 0:02 \u00B7 Escape cancels"},
        {{ExchangePhase::ReadingBody, 2s, 3 << 20, 3 << 20},
         "Receiving the body: 3.0 MB at 1.5 MB/s \u00B7 0:02 \u00B7 Escape cancels"},
        {{ExchangePhase::ReadingBody, 3725s, std::int64_t(5) << 30},
         "Receiving the body: 5.0 GB at 1.4 MB/s \u00B7 1:02:05 \u00B7 Escape cancels"},
        {{ExchangePhase::BuildingTree, 7s, 1 << 30, 1 << 30, 358 << 20},
         "Building the JSON tree: 34 % of 1.0 GB \u00B7 0:07 \u00B7 Escape cancels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeProgress(c.progress), c.text);
}

TEST(ExchangeProgress, FirstTextAfterHalfASecondThenFourTimesASecond) {
    ProgressPacer pacer;
    const struct {
        std::chrono::milliseconds elapsed;
        bool due;
    } steps[] = {{0ms, false},  {499ms, false}, {500ms, true},   {600ms, false},
                 {750ms, true}, {3000ms, true}, {3100ms, false}, {3250ms, true}};
    for (const auto& step : steps)
        EXPECT_EQ(pacer.due(step.elapsed), step.due) << step.elapsed.count();
}
