#include "base/errors.h"
#include "http/host_resolution.h"
#include "http/socket_address.h"
#include "http/url.h"
#include "message_format.h"

#include "platform/socket_api.h"

#include <algorithm>

namespace {

constexpr std::string_view kResolutionFailed = "Host name resolution for \"%s\" failed.";

// An empty name, or one with a blank or a control character, names no host. The system resolver
// is not asked: Windows resolves an empty name to the machine's own addresses, and may send a
// query for a name with a blank and wait on the network for its answer.
bool canNameAHost(std::string_view host) {
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
    });
}

} // namespace

// Both families, in the order the system sorts them (RFC 6724 where it follows it). No
// AI_ADDRCONFIG: it hides ::1 on a machine without an IPv6 route, where a server may still
// listen on it, and an address that cannot be reached fails at once and the next is tried.
std::vector<IpAddress> resolveAddresses(const std::string& host) {
    sockets::startUp();
    const std::string_view inside = hostWithoutBrackets(host);
    const bool bracketed = inside.size() != host.size();
    const std::string name(inside);
    addrinfo hints{};
    hints.ai_family = bracketed ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = bracketed ? AI_NUMERICHOST : 0;
    addrinfo* found = nullptr;
    std::vector<IpAddress> addresses;
    if (canNameAHost(name) && ::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0) {
        for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
            if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
            const IpAddress address = ipAddressOf(*entry->ai_addr);
            if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                addresses.push_back(address);
        }
        ::freeaddrinfo(found);
    }
    if (addresses.empty())
        throw QuovixError(ErrorKind::ESocketError, formatMessage(kResolutionFailed, {host}));
    return addresses;
}
