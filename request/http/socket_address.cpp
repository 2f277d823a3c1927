/*
 * Converts between IpAddress and the socket address structures of the system calls, one function
 * for each direction. An IPv6 scope id is carried both ways, the port only outwards.
 */
#include "http/socket_address.h"

#include <cstring>

SocketAddress socketAddress(const IpAddress& address, std::uint16_t port) {
    SocketAddress result;
    if (address.family == IpAddress::Family::V4) {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        // htons puts the port in network order, so 80 is stored as the bytes 00 50; the address
        // bytes are copied unchanged.
        v4.sin_port = htons(port);
        std::memcpy(&v4.sin_addr, address.bytes.data(), sizeof v4.sin_addr);
        std::memcpy(&result.storage, &v4, sizeof v4);
        result.size = sizeof v4;
    } else {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        std::memcpy(&v6.sin6_addr, address.bytes.data(), sizeof v6.sin6_addr);
        v6.sin6_scope_id = address.scopeId;
        std::memcpy(&result.storage, &v6, sizeof v6);
        result.size = sizeof v6;
    }
    return result;
}

// Whatever is not AF_INET6 is read as IPv4, so callers must filter out other families first, as
// resolveAddresses() does.
IpAddress ipAddressOf(const sockaddr& address) {
    IpAddress result;
    if (address.sa_family == AF_INET6) {
        sockaddr_in6 v6;
        std::memcpy(&v6, &address, sizeof v6);
        result.family = IpAddress::Family::V6;
        std::memcpy(result.bytes.data(), &v6.sin6_addr, sizeof v6.sin6_addr);
        result.scopeId = v6.sin6_scope_id;
    } else {
        sockaddr_in v4;
        std::memcpy(&v4, &address, sizeof v4);
        std::memcpy(result.bytes.data(), &v4.sin_addr, sizeof v4.sin_addr);
    }
    return result;
}
