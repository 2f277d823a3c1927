// The progress text and when it is due.
#include "http/exchange_progress.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Worked values: 3 << 20 bytes in 2 s are 1.5 MB/s, and 3725 s are 1:02:05. The tree case has 358
// of 1024 MB, which is 34.96 %, and shows 34 because the percentage is cut, not rounded.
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
    // One pacer takes all the steps, so their order matters. After the long gap up to 3000 ms
    // there is one text and no catching up: 3100 ms is not due again.
    ProgressPacer pacer;
    const struct {
        std::chrono::milliseconds elapsed;
        bool due;
    } steps[] = {{0ms, false},  {499ms, false}, {500ms, true},   {600ms, false},
                 {750ms, true}, {3000ms, true}, {3100ms, false}, {3250ms, true}};
    for (const auto& step : steps)
        EXPECT_EQ(pacer.due(step.elapsed), step.due) << step.elapsed.count();
}

TEST(ExchangeProgress, WhileNothingArrivesTheTextSaysForHowLongInsteadOfARate) {
    // 3 MB in 12 s give the 256.0 KB/s of the first case.
    const ExchangeProgress body{ExchangePhase::ReadingBody, 12s, 3 << 20, 3 << 20};
    const struct {
        ExchangeProgress progress;
        // Time since the bytes last grew. 999 ms still show a rate; 5 s replace it. The waiting
        // phase has no byte count, so its text stays the same even after 9 s.
        std::chrono::milliseconds quiet;
        const char* detail;
    } cases[] = {
        {body, 999ms, "Receiving the body: 3.0 MB at 256.0 KB/s"},
        {body, 5s, "Receiving the body: 3.0 MB, nothing more for 0:05"},
        {{ExchangePhase::ReadingHead, 70s, 10},
         65s,
         "Receiving the headers: 10 bytes, nothing more for 1:05"},
        {{ExchangePhase::Waiting, 9s}, 9s, "Waiting for the answer"},
    };
    for (const auto& c : cases) {
        const ProgressText text = progressText(c.progress, c.quiet);
        EXPECT_EQ(text.detail, c.detail);
        EXPECT_EQ(text.whole(), text.detail + text.ending);
    }
    // The ending carries the 12 s of the whole exchange, while the detail carries the 5 s of
    // quiet.
    EXPECT_EQ(progressText(body, 5s).ending, " \u00B7 0:12 \u00B7 Escape cancels");
}

// The narrator sees every report and counts the quiet from the last one where the bytes grew.
TEST(ExchangeProgress, TheNarratorCountsTheQuietSinceTheBytesLastGrew) {
    ProgressNarrator narrator;
    // The bytes last grow at 600 ms and then at 2000 ms. At 1500 ms the quiet is 900 ms, so a rate
    // is shown; at 1800 ms it is 1.2 s, shown as 0:01; at 9000 ms it is 7 s. Texts at 1800 ms and
    // 2000 ms are only 200 ms apart, so the pace cannot be a plain 250 ms counted from the last
    // text.
    const struct {
        std::chrono::milliseconds elapsed;
        std::int64_t bytes;
        const char* detail; // nullptr: no text due
    } steps[] = {
        {100ms, 0, nullptr},
        {400ms, 2048, nullptr},
        {600ms, 4096, "Receiving the body: 4.0 KB at 6.7 KB/s"},
        {700ms, 4096, nullptr},
        {1500ms, 4096, "Receiving the body: 4.0 KB at 2.7 KB/s"},
        {1800ms, 4096, "Receiving the body: 4.0 KB, nothing more for 0:01"},
        {2000ms, 8192, "Receiving the body: 8.0 KB at 4.0 KB/s"},
        {9000ms, 8192, "Receiving the body: 8.0 KB, nothing more for 0:07"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.elapsed.count());
        const std::optional<ProgressText> text =
            narrator.next({ExchangePhase::ReadingBody, step.elapsed, step.bytes, step.bytes});
        // An assertion, because going on with an unexpected text would compare it with a null
        // `detail`.
        ASSERT_EQ(text.has_value(), step.detail != nullptr);
        if (text) {
            EXPECT_EQ(text->detail, step.detail);
        }
    }
}
