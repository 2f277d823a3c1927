#pragma once

#include "base/program_limits.h"

#include <chrono>
#include <cstddef>

// How long each phase of an exchange may wait. The program uses the defaults; tests use
// short ones.
struct WaitLimits {
    std::chrono::milliseconds connect = limits::kConnectTimeout;
    std::chrono::milliseconds tlsHandshake = limits::kTlsHandshakeTimeout;
    std::chrono::milliseconds silence = limits::kSilenceLimit;
    std::chrono::milliseconds slowAnswerWindow = limits::kSlowAnswerWindow;
    std::size_t slowAnswerMinimum = limits::kSlowAnswerMinimum;
};
