#pragma once

#include "base/program_limits.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// How far one exchange has come, as the client reports it while it runs, and then how far the
// Send's last step has come. The tree's phase lives here, in the exchange's room, although only the
// Send builds a tree: whoever follows a Send hears the exchange and the tree's parse as one run of
// reports through one observer, with one progress text and one pacer, so the status line goes on
// from the body's last bytes into the tree without a seam; http/ is below send/ and cannot name
// what the Send adds.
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
    std::chrono::steady_clock::duration elapsed{}; // since the exchange began, in a Send since the Send did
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

// The progress as one line for the user, in two parts: what goes on (phase or bytes, and the rate, or how
// long nothing has arrived) and the ending (elapsed time and how to cancel), which a short room keeps in
// sight while it cuts the detail.
struct ProgressText {
    std::string detail;
    std::string ending;

    std::string whole() const { return detail + ending; }
};

// `quiet` is how long no byte has arrived; from a second on a receiving phase says so instead of the
// rate, an average that only falls while the server says nothing.
ProgressText progressText(const ExchangeProgress& progress, std::chrono::steady_clock::duration quiet = {});
inline std::string describeProgress(const ExchangeProgress& progress) {
    return progressText(progress).whole();
}

// When a progress text is due: the first once an exchange has run for
// limits::kProgressDelay, then one every limits::kProgressInterval. Shorter exchanges show none.
class ProgressPacer {
public:
    bool due(std::chrono::steady_clock::duration elapsed);

private:
    std::chrono::steady_clock::duration m_next = limits::kProgressDelay;
};

// Follows one exchange through all its reports: when a progress text is due, and what it says, with
// how long no byte has arrived counted from the report where the bytes last grew.
class ProgressNarrator {
public:
    std::optional<ProgressText> next(const ExchangeProgress& progress);

private:
    ProgressPacer m_pacer;
    std::int64_t m_bytesSeen = -1;
    std::chrono::steady_clock::duration m_bytesGrewAt{};
};
