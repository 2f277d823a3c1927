#pragma once

#include "http/ip_address.h"

#include "platform/socket_api.h"

#include <cstdint>

// An IpAddress and a port as the socket calls take them.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t size = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    int family() const { return storage.ss_family; }
};

SocketAddress socketAddress(const IpAddress& address, std::uint16_t port);
// The address part of an AF_INET or AF_INET6 socket address.
IpAddress ipAddressOf(const sockaddr& address);
