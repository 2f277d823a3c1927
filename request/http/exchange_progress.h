#pragma once

#include "base/program_limits.h"

#include <chrono>
#include <cstdint>
#include <string>

// How far one exchange has come, as the client reports it while it runs, and then how far the
// Send's last step has come.
enum class ExchangePhase {
    Resolving,
    Connecting,
    TlsHandshake,
    Sending,
    Waiting, // for the first byte of the answer
    ReadingHead,
    ReadingBody,
    BuildingTree, // after the exchange: the JSON tree of the body is being built
};

struct ExchangeProgress {
    ExchangePhase phase = ExchangePhase::Resolving;
    std::chrono::steady_clock::duration elapsed{}; // since the exchange began
    std::int64_t bytesReceived = 0;                // everything read from the connection
    std::int64_t bodyBytes = 0;                    // body bytes kept so far
    std::int64_t treeBytesRead = 0;                // while building the tree: body bytes parsed
};

// Whoever waits on an exchange and on the tree built after it: told how it goes several times a second (at
// least every limits::kProgressTick while the exchange waits, and after every block it receives), and asked
// each time whether to go on. Returning false cancels the exchange.
class ExchangeObserver {
public:
    virtual ~ExchangeObserver() = default;
    virtual bool proceed(const ExchangeProgress& progress) = 0;
};

// The progress as one line for the user: phase or bytes, rate, elapsed time and how to cancel.
std::string describeProgress(const ExchangeProgress& progress);

// When a progress text is due: the first once an exchange has run for
// limits::kProgressDelay, then one every limits::kProgressInterval. Shorter exchanges show none.
class ProgressPacer {
public:
    bool due(std::chrono::steady_clock::duration elapsed);

private:
    std::chrono::steady_clock::duration m_next = limits::kProgressDelay;
};
