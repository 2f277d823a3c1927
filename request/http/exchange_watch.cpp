/*
 * Keeps one exchange's counters and hands them to the observer at checkpoints, where a refusal
 * becomes an exception that unwinds the exchange.
 */
#include "http/exchange_watch.h"

ExchangeWatch::ExchangeWatch(ExchangeObserver* observer)
    : m_observer(observer), m_start(std::chrono::steady_clock::now()) {}

void ExchangeWatch::enter(ExchangePhase phase) {
    m_progress.phase = phase;
    checkpoint();
}

// Adds to the received total but replaces the body size; the observer learns of both at the next
// checkpoint.
void ExchangeWatch::noteReceived(std::size_t bytes, std::int64_t bodyBytes) {
    m_progress.bytesReceived += std::int64_t(bytes);
    m_progress.bodyBytes = bodyBytes;
}

void ExchangeWatch::checkpoint() {
    if (!m_observer) return;
    m_progress.elapsed = std::chrono::steady_clock::now() - m_start;
    if (!m_observer->proceed(m_progress)) throw ExchangeCancelled();
}
