#pragma once

#include "http/exchange_progress.h"

#include <chrono>
#include <cstdint>
#include <exception>

// The user cancelled the exchange through its observer.
class ExchangeCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The exchange was cancelled"; }
};

// One exchange's progress as the client keeps it, reported to its observer (if any) at every
// checkpoint: each phase change, each wait tick and each block received.
class ExchangeWatch {
public:
    explicit ExchangeWatch(ExchangeObserver* observer);

    void enter(ExchangePhase phase);
    void noteReceived(std::size_t bytes, std::int64_t bodyBytes);
    // Tells the observer how far the exchange has come; throws ExchangeCancelled when it says stop.
    void checkpoint();

private:
    ExchangeObserver* m_observer;
    std::chrono::steady_clock::time_point m_start;
    ExchangeProgress m_progress;
};
