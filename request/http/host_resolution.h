#pragma once

#include "http/ip_address.h"

#include <functional>
#include <string>
#include <vector>

class ExchangeWatch;

// Looks up the host as the URL names it and gives its addresses in the order they are to be
// tried (never none), or fails with ESocketError "Host name resolution for "host" failed.".
using HostResolver = std::function<std::vector<IpAddress>(const std::string& host)>;

// The system's resolver, IPv6 and IPv4 in the order it sorts them; an address resolves to
// itself, and an IPv6 address in brackets ("[::1]") to the address inside them, never to a name.
std::vector<IpAddress> resolveAddresses(const std::string& host);

// The system's resolver cannot be interrupted, so the lookup runs on a thread of its own while
// the caller keeps reporting to its watch. A cancelled lookup is left to finish by itself.
std::vector<IpAddress> resolveWatched(const std::string& host, const HostResolver& resolve,
                                      ExchangeWatch& watch);
