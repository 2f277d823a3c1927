/*
 * Builds the text of an HTTP/1.1 request up to the empty line that ends its head. The request
 * line, the credentials and the Host line come from the URL; the caller's header lines follow, but
 * only for a method that sends a body, so a GET carries none of them.
 */
#include "request_writer.h"

#include "ascii_text.h"
#include "header_line.h"
#include "url.h"

#include <QByteArray>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kConnectionClose = "Connection: close";

void appendLine(std::string& head, std::string_view line) {
    head += line;
    head += kLineEnd;
}

// User "a" with password "b" gives "Basic YTpi"; an empty password still leaves the ":" in the
// encoded pair.
std::string basicCredentials(const Url& url) {
    const QByteArray pair = QByteArray::fromStdString(url.userName + ":" + url.password);
    return "Authorization: Basic " + pair.toBase64().toStdString();
}

} // namespace

bool methodSendsBody(std::string_view method) {
    return !ascii::equalIgnoringCase(method, "GET");
}

std::string buildRequestHead(std::string_view method, const Url& url,
                             const std::vector<std::string>& headerLines, std::size_t bodySize) {
    std::string head = ascii::upper(method) + " " + url.requestTarget + " HTTP/1.1";
    head += kLineEnd;
    if (url.hasUserName) appendLine(head, basicCredentials(url));
    appendLine(head, "Host: " + url.hostLineValue());

    bool contentLengthAdded = false;
    bool connectionAdded = false;
    if (methodSendsBody(method)) {
        for (const std::string& line : headerLines) {
            const auto field = splitAtFirstColon(line);
            if (!field) continue;
            const auto hasName = [&field](std::string_view name) {
                return ascii::equalIgnoringCase(field->name, name);
            };
            // The URL's credentials take the place of an added Authorization line.
            if (url.hasUserName && hasName("Authorization")) continue;
            if (hasName("Connection")) {
                // Whatever value the caller gave, and however often, a single "Connection: close"
                // goes out, in the place of the first such line.
                if (!connectionAdded) appendLine(head, kConnectionClose);
                connectionAdded = true;
                continue;
            }
            contentLengthAdded = contentLengthAdded || hasName("Content-Length");
            appendLine(head, line);
        }
        // bodySize counts only when the caller brought no Content-Length of their own; an empty
        // body is still announced, as 0.
        if (!contentLengthAdded) appendLine(head, "Content-Length: " + std::to_string(bodySize));
    }
    if (!connectionAdded) appendLine(head, kConnectionClose);
    head += kLineEnd;
    return head;
}
