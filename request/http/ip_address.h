#pragma once

#include <array>
#include <cstdint>

// One address of a host as the system's resolver gives it, IPv4 or IPv6, without a port. Kept
// apart from the socket headers, so that what names a host's addresses needs none of them.
struct IpAddress {
    enum class Family { V4, V6 };
    Family family = Family::V4;
    std::array<std::uint8_t, 16> bytes{}; // network byte order; IPv4 uses the first four
    std::uint32_t scopeId = 0;            // IPv6 only: the interface of a link-local address

    friend bool operator==(const IpAddress&, const IpAddress&) = default;
};
