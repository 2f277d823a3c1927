/*
 * Splits a typed URL into the fields an exchange needs and forms the host names used in headers
 * and messages. parseUrl cuts pieces off in a fixed order: scheme, everything from the last "#",
 * query, authority and path, then port and user information out of the authority. Each cut narrows
 * a view of the caller's text, and the pieces are copied into the Url's strings.
 * buildRequestTarget joins path and query again.
 */
#include "http/url.h"

#include "ascii_text.h"
#include "base/errors.h"
#include "message_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::string_view kInvalidProtocol = "Invalid protocol : \"%s\"";
constexpr std::string_view kInvalidInteger = "\"%s\" is an invalid integer";

// Gives an empty view for a start past the end, where substr alone would throw.
std::string_view tailFrom(std::string_view text, std::size_t from) {
    return from >= text.size() ? std::string_view{} : text.substr(from);
}

bool isSchemeCharacter(char c) {
    const char l = ascii::toLower(c);
    return (l >= 'a' && l <= 'z') || ascii::isDigit(c) || c == '+' || c == '-' || c == '.';
}

// Port numbers keep their low 16 bits, as a 16-bit port field holds them; digits that do
// not fit a signed 32-bit number are refused as an integer conversion would refuse them.
std::uint16_t portFromDigits(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most 2147483647 before the next multiplication
        // and the 64-bit sum cannot overflow however many digits come.
        if (value > std::numeric_limits<std::int32_t>::max())
            throw QuovixError(ErrorKind::EConvertError, formatMessage(kInvalidInteger, {digits}));
    }
    // 65616 (65536 + 80) becomes 80.
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

bool isDotSegment(std::string_view text) {
    return text == "." || text == "..";
}

// The path is split at its last "/" into directory and document; a ":" after the last "/",
// or a last segment of "." or "..", leaves the whole path as the directory.
std::string buildRequestTarget(std::string_view path, std::string_view query) {
    std::string_view directory;
    std::string_view document;
    const auto cut = path.find_last_of("/:");
    if (cut == std::string_view::npos) {
        (isDotSegment(path) ? directory : document) = path;
    } else if (path[cut] == ':') {
        directory = path;
    } else {
        directory = path.substr(0, cut + 1);
        document = path.substr(cut + 1);
        if (isDotSegment(document)) {
            directory = path;
            document = {};
        }
    }
    std::string target;
    // An empty path gives "/", "/a/b" stays as it is, and "/a/.." and "/a/b:c" gain a closing
    // slash because they are all directory.
    if (!directory.starts_with('/')) target += '/';
    target += directory;
    if (!target.ends_with('/')) target += '/';
    target += document;
    if (!query.empty()) {
        target += '?';
        target += query;
    }
    return target;
}

} // namespace

std::string Url::hostLineValue() const {
    return port != 0 ? host + ":" + std::to_string(port) : host;
}

std::string Url::peerName() const {
    return host + ":" + std::to_string(portUsed());
}

std::string Url::networkHost() const {
    return std::string(hostWithoutBrackets(host));
}

std::string_view hostWithoutBrackets(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

Url parseUrl(std::string_view text) {
    Url url;
    std::string_view rest = text;
    const auto colon = text.find(':');
    // A text such as "example.com/x" leaves the scheme empty, while "localhost:8080" yields the
    // scheme "localhost"; both are refused below.
    if (colon != std::string_view::npos &&
        std::all_of(text.begin(), text.begin() + colon, isSchemeCharacter)) {
        url.scheme = text.substr(0, colon);
        rest = text.substr(colon + 1);
    }
    const std::string scheme = ascii::lower(url.scheme);
    if (scheme != "http" && scheme != "https")
        throw QuovixError(ErrorKind::EHTTPClient, formatMessage(kInvalidProtocol, {url.scheme}));
    url.tls = scheme == "https";

    rest = rest.substr(0, rest.rfind('#'));
    std::string_view query;
    // Taken off before the authority is looked for, so a "/" inside the query cannot end the host.
    if (const auto mark = rest.rfind('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }

    std::string_view authority;
    std::string_view path = rest;
    if (rest.starts_with("//")) {
        const std::string_view afterSlashes = rest.substr(2);
        const auto slash = afterSlashes.find('/');
        authority = afterSlashes.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : afterSlashes.substr(slash);
    }

    // "user:password@host" has no port: only a ":" after the last "@" can start one.
    const auto portMark = authority.find_last_of(":@");
    if (portMark != std::string_view::npos && authority[portMark] == ':') {
        const std::string_view digits = tailFrom(authority, portMark + 1);
        // In "[::1]" the last colon is followed by "1]", which is not all digits, so the address
        // stays whole; "[::1]:8080" gives port 8080.
        if (!digits.empty() && ascii::allDigits(digits)) {
            url.port = portFromDigits(digits);
            authority = authority.substr(0, portMark);
        }
    }

    std::string_view host = authority;
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        host = authority.substr(at + 1);
        const auto split = userInfo.find(':');
        url.userName = userInfo.substr(0, split);
        if (split != std::string_view::npos) url.password = userInfo.substr(split + 1);
        // ":secret@host" sets a password but does not count as having a user name.
        url.hasUserName = !url.userName.empty();
    }
    url.host = host;
    url.requestTarget = buildRequestTarget(path, query);
    return url;
}
