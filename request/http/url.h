#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A typed URL as the exchange uses it. Nothing is percent-decoded or encoded: every
// part keeps the bytes the user typed.
struct Url {
    std::string scheme; // as written, possibly empty
    bool tls = false;   // "https"
    std::string host;   // as written
    // The port the URL names, after keeping its low 16 bits; 0 when it names none
    // (":0" and ":65536" name none either).
    std::uint16_t port = 0;
    bool hasUserName = false; // a non-empty user name before "@"
    std::string userName;
    std::string password;
    std::string requestTarget; // what follows the method on the request line

    std::uint16_t portUsed() const { return port != 0 ? port : tls ? 443 : 80; }
    // The Host line's value: the host as written, with ":" and the port when the URL names one.
    std::string hostLineValue() const;
    // "host:port" with the port used, as connection failures name the peer.
    std::string peerName() const;
    // The host as TLS checks it: an IPv6 address without its brackets.
    std::string networkHost() const;
};

// An IPv6 address in a URL stands in brackets ("[::1]"); this is what they hold, or `host` itself
// when it is not bracketed.
std::string_view hostWithoutBrackets(std::string_view host);

// Splits the URL text. Throws QuovixError: EHTTPClient for a scheme other than http or
// https, EConvertError for port digits beyond the signed 32-bit range.
Url parseUrl(std::string_view text);
