#include "http/request_writer.h"

#include "ascii_text.h"
#include "base/errors.h"
#include "http/header_line.h"
#include "http/url.h"
#include "message_format.h"

#include <QByteArray>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kConnectionClose = "Connection: close";
constexpr std::string_view kLineBreaking{"\r\n\0", 3};
constexpr std::string_view kInvalidRequestLine =
    "Invalid request line: a CR, LF or NUL character in the method or URL";
constexpr std::string_view kInvalidHeaderLine =
    "Invalid header line \"%s\": a CR, LF or NUL character in its name or value";

// The header's name for a message, its CR, LF and NUL shown as their control pictures (U+2400 plus
// the byte, three bytes in UTF-8), so the message stays one line.
std::string shownHeaderName(std::string_view line) {
    std::string name;
    for (const char c : line.substr(0, line.find(':'))) {
        if (kLineBreaking.find(c) == std::string_view::npos) {
            name += c;
        } else {
            name += "\xE2\x90";
            name += char(0x80 + c);
        }
    }
    return name;
}

// A CR or LF inside a line would end the head early or add lines nobody wrote, and a NUL cuts the
// line short for many servers; such a request is refused before anything is sent. The request line
// comes first, so an empty head means the line is the request line.
void appendLine(std::string& head, std::string_view line) {
    if (line.find_first_of(kLineBreaking) != std::string_view::npos) {
        if (head.empty()) throw QuovixError(ErrorKind::EHTTPClient, std::string(kInvalidRequestLine));
        throw QuovixError(ErrorKind::EHTTPClient, formatMessage(kInvalidHeaderLine, {shownHeaderName(line)}));
    }
    head += line;
    head += kLineEnd;
}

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
    std::string head;
    appendLine(head, ascii::upper(method) + " " + url.requestTarget + " HTTP/1.1");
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
                if (!connectionAdded) appendLine(head, kConnectionClose);
                connectionAdded = true;
                continue;
            }
            contentLengthAdded = contentLengthAdded || hasName("Content-Length");
            appendLine(head, line);
        }
        if (!contentLengthAdded) appendLine(head, "Content-Length: " + std::to_string(bodySize));
    }
    if (!connectionAdded) appendLine(head, kConnectionClose);
    head += kLineEnd;
    return head;
}
