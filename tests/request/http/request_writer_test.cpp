/*
 * Pins how added header pairs become lines, and how those lines, a method, a parsed URL and a body
 * size become the bytes of an HTTP/1.1 request head. The table tests push their pairs through
 * addHeaderLine into a fresh list, then compare that list or what buildRequestHead makes of it.
 * The writer takes the body's size and not its bytes, so no test needs a connection. Two tests
 * cover what is not sent: a line without a colon is skipped silently, while CR, LF or NUL in a
 * part that goes out raises a QuovixError whose text is compared in full.
 */
#include "base/errors.h"
#include "http/request_headers.h"
#include "http/request_writer.h"
#include "http/url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Header = std::pair<std::string, std::string>;

// A pair replaces an earlier line when that line begins with the pair's name and a colon, ASCII
// case ignored. In the row with "a:b", "a:c" and "A" the list holds "a:b: 1" and "a:c: 2" when A
// arrives; both begin with "a:", so the later one becomes "A: 3" and the first stays. The colon is
// part of the match, which is why Accept-Language leaves Accept alone.
TEST(RequestHeaders, AddReplacesTheLastLineOfTheSameNameInPlace) {
    const struct {
        const char* name;
        std::vector<Header> added;
        std::vector<std::string> lines;
    } cases[] = {
        // clang-format off
        {"new names are appended in order", {{"A", "1"}, {"B", "2"}}, {"A: 1", "B: 2"}},
        {"same name, other ASCII case, replaces in place and respells",
         {{"Accept", "text/html"}, {"X", "1"}, {"accept", "application/json"}},
         {"accept: application/json", "X: 1"}},
        {"non-ASCII case differences are different names", {{"\xC3\x84", "1"}, {"\xC3\xA4", "2"}},
         {"\xC3\x84: 1", "\xC3\xA4: 2"}},
        // A line begins with "a:" when its own name is "a:b", and only the last such line is replaced.
        {"the last of several lines beginning with name and colon", {{"a:b", "1"}, {"a:c", "2"}, {"A", "3"}},
         {"a:b: 1", "A: 3"}},
        {"a longer name is not the same name", {{"Accept", "1"}, {"Accept-Language", "2"}},
         {"Accept: 1", "Accept-Language: 2"}},
        {"empty value", {{"X", ""}}, {"X: "}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        for (const auto& [name, value] : c.added)
            addHeaderLine(lines, name, value);
        EXPECT_EQ(lines, c.lines);
    }
}

// The whole string is compared, so the order of the lines, each CR LF and the closing empty line
// are fixed here. The order is request line, Authorization from the URL's credentials, Host, added
// lines, Content-Length, Connection; an added Connection or Content-Length keeps its own place
// instead. GET takes neither the added lines nor a Content-Length, even with a body size of 3.
TEST(RequestWriter, WritesTheHeadExactly) {
    const struct {
        const char* name;
        std::string method;
        std::string url;
        std::vector<Header> added;
        std::size_t bodySize;
        // The Base64 text covers user, colon and password as bytes. "u:p" is three bytes and gives
        // dTpw without padding; "user:" and the UTF-8 pair are five bytes each and end in one "=".
        std::string head;
    } cases[] = {
        // clang-format off
        {"GET: request line, Host and Connection only", "GET", "http://h/a?q=1", {{"Accept", "x"}}, 3,
         "GET /a?q=1 HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n"},
        {"method name upper-cased", "get", "http://h", {}, 0, "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n"},
        {"POST with empty body still has Content-Length 0", "POST", "http://h/", {}, 0,
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"POST: added lines in order, then Content-Length, then Connection", "POST", "http://h/p",
         {{"Content-Type", "application/json"}, {"X-B", "2"}}, 12,
         "POST /p HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\nX-B: 2\r\nContent-Length: 12\r\n"
         "Connection: close\r\n\r\n"},
        {"added Connection becomes Connection: close in its place", "POST", "http://h/",
         {{"connection", "keep-alive"}, {"X", "1"}}, 0,
         "POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nX: 1\r\nContent-Length: 0\r\n\r\n"},
        {"added Content-Length goes out unchanged and none is added", "POST", "http://h/",
         {{"content-length", "99"}, {"X", "1"}}, 5,
         "POST / HTTP/1.1\r\nHost: h\r\ncontent-length: 99\r\nX: 1\r\nConnection: close\r\n\r\n"},
        {"added Host comes after the automatic one", "POST", "http://h:81/", {{"Host", "other"}}, 0,
         "POST / HTTP/1.1\r\nHost: h:81\r\nHost: other\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"URL credentials come first and replace an added Authorization", "POST", "http://u:p@h/",
         {{"authorization", "Bearer t"}, {"X", "1"}}, 0,
         "POST / HTTP/1.1\r\nAuthorization: Basic dTpw\r\nHost: h\r\nX: 1\r\nContent-Length: 0\r\n"
         "Connection: close\r\n\r\n"},
        {"user without password: the encoded text ends in a colon", "GET", "http://user@h/", {}, 0,
         "GET / HTTP/1.1\r\nAuthorization: Basic dXNlcjo=\r\nHost: h\r\nConnection: close\r\n\r\n"},
        {"UTF-8 credentials are encoded as bytes", "GET", "http://\xC3\xBC:\xC3\xA9@h/", {}, 0,
         "GET / HTTP/1.1\r\nAuthorization: Basic w7w6w6k=\r\nHost: h\r\nConnection: close\r\n\r\n"},
        {"added Authorization stays without URL credentials", "POST", "http://h/", {{"Authorization", "Bearer t"}},
         0,
         "POST / HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer t\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"Host line keeps the host's case and a named port", "GET", "HTTP://LocalHost:8080", {}, 0,
         "GET / HTTP/1.1\r\nHost: LocalHost:8080\r\nConnection: close\r\n\r\n"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        for (const auto& [name, value] : c.added)
            addHeaderLine(lines, name, value);
        EXPECT_EQ(buildRequestHead(c.method, parseUrl(c.url), lines, c.bodySize), c.head);
    }
}

// Lines reach the writer only through the add rule, which always puts in a colon; a line
// without one never goes out all the same.
TEST(RequestWriter, LeavesOutLinesWithoutColon) {
    // The list is handed over directly, because addHeaderLine could not make this one. The line
    // after NoColon still goes out, so a missing colon costs that line and not the request.
    EXPECT_EQ(buildRequestHead("POST", parseUrl("http://h/"), {"NoColon", "A: 1"}, 0),
              "POST / HTTP/1.1\r\nHost: h\r\nA: 1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

// A line break inside a line would end the head early or add lines nobody wrote; only the lines that
// go out are looked at, so a line the writer leaves out or replaces may hold one.
TEST(RequestWriter, RefusesALineThatWouldHoldCrLfOrNul) {
    const std::string requestLine =
        "EHTTPClient: Invalid request line: a CR, LF or NUL character in the method or URL";
    // The message quotes the name alone, so a refused value such as a bearer token does not show
    // up in the error text.
    const auto headerLine = [](const std::string& name) {
        return "EHTTPClient: Invalid header line \"" + name +
               "\": a CR, LF or NUL character in its name or value";
    };
    // An LF in the host is reported for the Host line and not the request line, since the request
    // line carries only path and query. A CR in a name is quoted as the visible sign U+240D, bytes
    // E2 90 8D, so the message itself stays on one line. The last rows hold line breaks in parts
    // that are left out, replaced or encoded, and must pass.
    const struct {
        const char* name;
        // Method and URL are std::string and not const char*, so that a NUL can sit inside them.
        // The NUL row gives the length 11 explicitly, as a conversion from the bare literal would
        // stop before the NUL.
        std::string method;
        std::string url;
        std::vector<Header> added;
        std::string refusal; // empty: the head goes out
    } cases[] = {
        // clang-format off
        {"LF after the path", "GET", "http://h/pasted\n", {}, requestLine},
        {"CR LF after the path", "GET", "http://h/pasted\r\n", {}, requestLine},
        {"lone CR inside the path", "GET", "http://h/a\rb", {}, requestLine},
        {"NUL in the path", "GET", std::string("http://h/a\0b", 11), {}, requestLine},
        {"LF in the query", "GET", "http://h/?a=1\n&", {}, requestLine},
        {"LF in the method", "GE\nT", "http://h/", {}, requestLine},
        {"LF in the host reaches the Host line", "GET", "http://h\n/x", {}, headerLine("Host")},
        {"LF after an added value", "POST", "http://h/", {{"Authorization", "Bearer abc\n"}},
         headerLine("Authorization")},
        {"CR LF and more after an added value", "POST", "http://h/", {{"X", "1\r\nEvil: 2"}}, headerLine("X")},
        {"NUL in an added value", "POST", "http://h/", {{"X", std::string("a\0b", 3)}}, headerLine("X")},
        {"CR in an added name is shown as its picture", "POST", "http://h/", {{"X\rY", "1"}},
         headerLine("X\xE2\x90\x8DY")},
        {"the second of two lines", "POST", "http://h/", {{"A", "1"}, {"B", "2\n"}}, headerLine("B")},
        {"GET sends no added line", "GET", "http://h/", {{"X", "1\n"}}, ""},
        {"a fragment is never sent", "GET", "http://h/a#x\ny", {}, ""},
        {"credentials go out in Base64", "GET", "http://u\n:p\r@h/", {}, ""},
        {"an added Authorization the credentials replace", "POST", "http://u:p@h/", {{"Authorization", "a\n"}}, ""},
        {"an added Connection that Connection: close replaces", "POST", "http://h/", {{"Connection", "a\n"}}, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        for (const auto& [name, value] : c.added)
            addHeaderLine(lines, name, value);
        // Stays empty when nothing is thrown, which is what the rows with an empty refusal expect.
        std::string refusal;
        try {
            buildRequestHead(c.method, parseUrl(c.url), lines, 0);
        } catch (const QuovixError& error) {
            refusal = error.kindAndMessage();
        }
        EXPECT_EQ(refusal, c.refusal);
    }
}

} // namespace
