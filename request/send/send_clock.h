#pragma once

#include "http/exchange_progress.h"

#include <chrono>

// The Send's one clock. Whoever follows a Send hears it through this: from the exchange and then from
// the tree's parse, every report says how long ago the Send began, so the time on the status line
// goes on from the exchange into the tree's parse instead of starting again.
class SendClock final : public ExchangeObserver {
public:
    explicit SendClock(ExchangeObserver* follower) : m_follower(follower) {}

    // What the exchange and the parse report to; null when nobody follows the Send.
    ExchangeObserver* observer() { return m_follower ? this : nullptr; }

    bool proceed(const ExchangeProgress& progress) override {
        ExchangeProgress timed = progress;
        timed.elapsed = std::chrono::steady_clock::now() - m_start;
        return m_follower->proceed(timed);
    }

private:
    ExchangeObserver* m_follower;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
