// A reader on another thread waits for an arriving body: every way the wait can end, whether the reader
// came to wait before the receiver's step or after it. A wake that goes missing fails on a time-out
// instead of hanging the run.
#include "http/arriving_body.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Long enough for a woken reader on a loaded machine under ThreadSanitizer.
constexpr auto kWakeLimit = 10s;
// How long a reader that must not be woken is watched.
constexpr auto kNoWakeWatch = 100ms;

enum class Step { Publish, End, Drop, StopAndWake };
enum class Order { WaitingBefore, WaitingAfter };

constexpr std::size_t kAnnounced = 100;
constexpr std::size_t kBefore = 10;    // bytes there before the step
constexpr std::size_t kPublished = 20; // bytes there after a Publish

struct Case {
    const char* name;
    std::size_t wanted;
    Step step;
    bool wakes;
    ArrivingBody::Extent extent; // what a woken reader is told
};

void take(ArrivingBody& body, Step step, std::atomic<bool>& stop, const ArrivingBodyReader& reader) {
    switch (step) {
    case Step::Publish: body.append(std::string(kPublished - kBefore, 'b')); break;
    case Step::End: body.end(); break;
    case Step::Drop: body.drop(); break;
    case Step::StopAndWake:
        stop = true;
        reader.wake();
        break;
    }
}

} // namespace

TEST(ArrivingBody, AReaderWaitsForWhatItWantsTheEndADropOrItsStop) {
    const Case cases[] = {
        {"wanted below what is published", 15, Step::Publish, true, {kPublished, false, false}},
        {"wanted at what is published", kPublished, Step::Publish, true, {kPublished, false, false}},
        {"wanted above what is published", 25, Step::Publish, false, {}},
        {"the end", 25, Step::End, true, {kBefore, true, false}},
        {"a drop", 25, Step::Drop, true, {kBefore, true, true}},
        {"its stop", 25, Step::StopAndWake, true, {kBefore, false, false}},
    };
    for (const Case& c : cases) {
        for (const Order order : {Order::WaitingBefore, Order::WaitingAfter}) {
            SCOPED_TRACE(std::string(c.name) +
                         (order == Order::WaitingBefore ? ", waiting before" : ", after"));
            const auto body = std::make_shared<ArrivingBody>();
            body->expect(kAnnounced);
            body->append(std::string(kBefore, 'a'));
            const ArrivingBodyReader reader(body);
            std::atomic<bool> stop{false};
            const auto wait = [&] { return reader.waitFor(c.wanted, stop); };

            std::future<ArrivingBody::Extent> waiting;
            if (order == Order::WaitingBefore) {
                waiting = std::async(std::launch::async, wait);
                // The reader is (almost surely) asleep in its wait by now; if not, the case is the other
                // order.
                std::this_thread::sleep_for(20ms);
                take(*body, c.step, stop, reader);
            } else {
                take(*body, c.step, stop, reader);
                waiting = std::async(std::launch::async, wait);
            }

            const bool woken = waiting.wait_for(c.wakes ? std::chrono::nanoseconds(kWakeLimit)
                                                        : std::chrono::nanoseconds(kNoWakeWatch)) ==
                               std::future_status::ready;
            EXPECT_EQ(woken, c.wakes);
            if (woken) {
                const ArrivingBody::Extent extent = waiting.get();
                EXPECT_EQ(extent.size, c.extent.size);
                EXPECT_EQ(extent.ended, c.extent.ended);
                EXPECT_EQ(extent.dropped, c.extent.dropped);
            } else {
                body->end(); // lets the reader go
                const bool endWoke = waiting.wait_for(kWakeLimit) == std::future_status::ready;
                EXPECT_TRUE(endWoke) << "the end wakes it";
                if (!endWoke) {
                    // The body lost a wake; the reader's own stop still reaches it, so the run goes on.
                    stop = true;
                    reader.wake();
                }
                EXPECT_TRUE(waiting.get().ended);
            }
            EXPECT_EQ(reader.bytes(), body->bytes()) << "a settled body's bytes stay where they are";
        }
    }
}
