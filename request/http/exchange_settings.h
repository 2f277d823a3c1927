#pragma once

#include "http/host_resolution.h"
#include "http/response_ceiling.h"
#include "http/wait_limits.h"

#include <cstddef>
#include <cstdint>

// Everything about one exchange that is not part of the request. The program uses the
// defaults; tests shorten the waits, lower the ceiling or stand in for a slow name server.
struct ExchangeSettings {
    WaitLimits waits;
    // The most the answer's head and body may take together, in bytes.
    std::int64_t responseCeiling = defaultResponseCeiling();
    // What a Content-Length reserves before its bytes arrive, and how far a parse that follows an
    // arriving body waits each time: tests lower both so that small bodies take every path.
    std::int64_t bodyReservation = limits::kMaxBodyReservation;
    std::size_t arrivingParseStep = limits::kArrivingParseStep;
    HostResolver resolveHost = resolveAddresses;
};
