/*
 * Feeds URL texts to parseUrl and compares the parts it yields, or the error it throws, with
 * tables of expected values. One parsed Url supplies the request target, the Host line, the peer
 * to connect to, the host for TLS and the user information. No connection is made, so hosts such
 * as "h" need not exist. Many rows pin down unusual results on purpose, so a change in parsing
 * shows up as a failed row.
 */
#include "base/errors.h"
#include "http/url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UrlCase {
    const char* name;
    std::string text;
    // Always starts with a slash, even if the URL has none. A last segment that is "." or "..", or
    // that contains a colon, gets a slash after it: "/a/b:c" becomes "/a/b:c/".
    std::string target;
    // Names the port only if the URL gives one that is not zero after the cut to 16 bits, even
    // when it is the scheme's default.
    std::string hostLine; // value of the Host line
    std::string peer;     // host:port connected to
};

// Ports are reduced modulo 65536: 65616 becomes 80, 2147483647 becomes 65535, and 65536 becomes 0,
// which counts as no port.
const UrlCase kUrls[] = {
    // clang-format off
    {"scheme and host only", "http://example.com", "/", "example.com", "example.com:80"},
    {"upper-case scheme, host kept as typed", "HTTP://Example.COM/a", "/a", "Example.COM", "Example.COM:80"},
    {"https defaults to 443", "HTTPS://h/", "/", "h", "h:443"},
    {"a named port 80 is still named", "http://h:80/", "/", "h:80", "h:80"},
    {"port keeps its low 16 bits", "http://h:65616/", "/", "h:80", "h:80"},
    {"port 65536 acts as no port", "https://h:65536/x", "/x", "h", "h:443"},
    {"port 0 acts as no port", "http://h:0/", "/", "h", "h:80"},
    {"leading zeros of a port", "http://h:0080/", "/", "h:80", "h:80"},
    {"largest 32-bit port digits", "http://h:2147483647/", "/", "h:65535", "h:65535"},
    {"colon without digits stays in the host", "http://h:/", "/", "h:", "h::80"},
    {"colon with non-digits stays in the host", "http://h:8a/", "/", "h:8a", "h:8a:80"},
    {"fragment cut with what follows it", "http://h/a#frag?x=1", "/a", "h", "h:80"},
    {"only the last # starts the fragment", "http://h/a#b#c", "/a#b", "h", "h:80"},
    {"query is what follows the last ?", "http://h/p?x=1?a=1&", "/p?x=1?a=1&", "h", "h:80"},
    {"empty query disappears", "http://h/p?", "/p", "h", "h:80"},
    {"query without a path", "http://h?x=1", "/?x=1", "h", "h:80"},
    {"authority ends at the first slash", "http://h/a:b@c/d", "/a:b@c/d", "h", "h:80"},
    {"directory and document", "http://h/a/b/c.txt", "/a/b/c.txt", "h", "h:80"},
    {"trailing slash kept", "http://h/a/", "/a/", "h", "h:80"},
    {"last segment .. makes the whole path a directory", "http://h/a/..", "/a/../", "h", "h:80"},
    {"last segment . makes the whole path a directory", "http://h/a/.", "/a/./", "h", "h:80"},
    {"colon after the last slash makes a directory", "http://h/a/b:c", "/a/b:c/", "h", "h:80"},
    {"path without authority", "http:/a/b", "/a/b", "", ":80"},
    {"document without any slash", "http:x", "/x", "", ":80"},
    {"a lone dot is a directory", "http:.", "/./", "", ":80"},
    {"a lone colon path is a directory", "http:a:b", "/a:b/", "", ":80"},
    {"percent signs and UTF-8 go out as typed", "http://h/a%20b/\xC3\xA4?q=\xC3\xA9", "/a%20b/\xC3\xA4?q=\xC3\xA9", "h",
     "h:80"},
    {"user information is not part of the host", "http://u:p@h:8080/x", "/x", "h:8080", "h:8080"},
    {"an @ after the last colon means no port", "http://h:80@x/", "/", "x", "x:80"},
    {"the first @ ends the user information", "http://a@b@h/", "/", "b@h", "b@h:80"},
    {"a bracketed IPv6 address with a port", "http://[::1]:8080/x", "/x", "[::1]:8080", "[::1]:8080"},
    {"a bracketed IPv6 address without a port", "https://u:p@[2001:db8::1]/", "/", "[2001:db8::1]", "[2001:db8::1]:443"},
    // clang-format on
};

TEST(Url, GivesRequestTargetHostLineAndPeer) {
    for (const auto& c : kUrls) {
        SCOPED_TRACE(c.name);
        const Url url = parseUrl(c.text);
        EXPECT_EQ(url.requestTarget, c.target);
        EXPECT_EQ(url.hostLineValue(), c.hostLine);
        EXPECT_EQ(url.peerName(), c.peer);
    }
}

// TLS checks an IPv6 host without the brackets the URL puts around it; anything else as typed.
TEST(Url, GivesTheHostTlsChecks) {
    // The brackets are lost only in networkHost(); the Host line and the peer name keep them, as
    // the table above shows for "[::1]:8080". A certificate lists the bare address, so a bracketed
    // one would not match.
    const struct {
        std::string text;
        std::string networkHost;
    } cases[] = {
        {"https://[::1]:8443/", "::1"},
        {"https://[2001:db8::1]/", "2001:db8::1"},
        {"https://Example.COM/", "Example.COM"},
        {"https://127.0.0.1/", "127.0.0.1"},
        {"https://[::1/", "[:"}, // no closing bracket: ":1" is a port, as for any host
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseUrl(c.text).networkHost(), c.networkHost);
    }
}

TEST(Url, SplitsUserInformation) {
    // The first colon before the @ parts name and password, so "u:p:q" gives "u" and "p:q".
    // Without an @ the same text is all host, because "p" is no port number.
    const struct {
        const char* name;
        std::string text;
        // Follows from the name not being empty, not from the presence of an @. With ":p@h" it is
        // false although a password was read.
        bool hasUserName;
        std::string userName;
        std::string password;
    } cases[] = {
        // clang-format off
        {"user and password", "http://u:p@h/", true, "u", "p"},
        {"user without password", "http://u@h/", true, "u", ""},
        {"password keeps later colons", "http://u:p:q@h/", true, "u", "p:q"},
        {"no @, no user", "http://u:p/", false, "", ""},
        // An empty name before "@" is no user name: nothing to authorize.
        {"empty user information", "http://@h/", false, "", ""},
        {"password without user", "http://:p@h/", false, "", "p"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Url url = parseUrl(c.text);
        EXPECT_EQ(url.hasUserName, c.hasUserName);
        EXPECT_EQ(url.userName, c.userName);
        EXPECT_EQ(url.password, c.password);
    }
}

TEST(Url, RefusesWhatCannotBeSent) {
    // The scheme is what stands before the first colon, if no slash comes earlier; otherwise it is
    // empty. That is why "localhost:8080/x" is refused for its scheme "localhost". The limit for
    // port digits is the largest signed 32-bit number: 2147483647 is accepted in the table above,
    // and one more is refused. The message quotes the digits as typed, leading zeros included.
    const struct {
        const char* name;
        std::string text;
        std::string failure;
    } cases[] = {
        // clang-format off
        {"no scheme", "example.com/path", "EHTTPClient: Invalid protocol : \"\""},
        {"empty text", "", "EHTTPClient: Invalid protocol : \"\""},
        {"colon after a slash is no scheme", "example.com/a:b", "EHTTPClient: Invalid protocol : \"\""},
        {"host and port without scheme", "localhost:8080/x", "EHTTPClient: Invalid protocol : \"localhost\""},
        {"dotted address without scheme", "127.0.0.1:8080/", "EHTTPClient: Invalid protocol : \"127.0.0.1\""},
        {"digits may start a scheme", "1http://h/", "EHTTPClient: Invalid protocol : \"1http\""},
        {"other schemes", "ftp://h/", "EHTTPClient: Invalid protocol : \"ftp\""},
        {"scheme is checked before the port", "ftp://h:99999999999/", "EHTTPClient: Invalid protocol : \"ftp\""},
        {"port digits beyond 32 bits", "http://h:2147483648/", "EConvertError: \"2147483648\" is an invalid integer"},
        {"many port digits", "http://u@h:000000000000099999999999/",
         "EConvertError: \"000000000000099999999999\" is an invalid integer"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseUrl(c.text);
            // Reached only if parseUrl does not throw. Without it a wrongly accepted URL would
            // pass unnoticed, since the comparison sits in the handler.
            ADD_FAILURE() << "accepted";
        } catch (const QuovixError& error) {
            EXPECT_EQ(error.kindAndMessage(), c.failure);
        }
    }
}

} // namespace
