#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ExchangeWatch;

// Looks a host name up and gives its first IPv4 address (network byte order), or fails with
// ESocketError "Host name resolution for "host" failed.".
using HostResolver = std::function<std::uint32_t(const std::string& host)>;

// The system's resolver (a dotted address resolves to itself).
std::uint32_t resolveIPv4(const std::string& host);

// The system's resolver cannot be interrupted, so the lookup runs on a thread of its own while
// the caller keeps reporting to its watch. A cancelled lookup is left to finish by itself.
std::uint32_t resolveWatched(const std::string& host, const HostResolver& resolve, ExchangeWatch& watch);
