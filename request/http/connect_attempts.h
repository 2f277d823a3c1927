#pragma once

#include "http/ip_address.h"

#include "platform/socket_handle.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class ExchangeWatch;

// Connects to the first of a host's addresses that answers, in their order: the next attempt
// starts when the ones under way have failed, or limits::kConnectAttemptDelay after the last one
// started, and attempts already under way go on (RFC 8305). The first connection made wins and
// the others are closed. Gives a non-blocking socket, or fails with ESocketError: "Connection to
// peerName timed out." when `limit` passes with an attempt still under way, else "Connect to
// peerName failed.". Each wait checks in with the watch, so a cancel ends it at once.
SocketHandle connectToFirstAnswering(const std::vector<IpAddress>& addresses, std::uint16_t port,
                                     const std::string& peerName, std::chrono::milliseconds limit,
                                     ExchangeWatch& watch);
