/*
 * Runs one exchange as a blocking sequence: parse the URL, build the head, connect, add TLS for
 * https, send, then read until the answer is complete. Sending and reading go through a ByteStream
 * reference, so they are the same for plain and encrypted connections. The streams are locals of
 * perform, so they are destroyed when it returns or throws.
 */
#include "http_client.h"

#include "program_limits.h"
#include "request_headers.h"
#include "request_writer.h"
#include "response_reader.h"
#include "tcp_stream.h"
#include "tls_library.h"
#include "tls_stream.h"
#include "url.h"

#include <optional>
#include <vector>

HttpClient::HttpClient() = default;
HttpClient::HttpClient(const WaitLimits& limits) : m_limits(limits) {}
HttpClient::~HttpClient() = default;

void HttpClient::addRequestHeader(std::string_view name, std::string_view value) {
    addHeaderLine(m_requestHeaders, name, value);
}

void HttpClient::setRequestBody(RequestBody body) {
    m_requestBody = std::move(body);
}

void HttpClient::perform(std::string_view method, std::string_view urlText, QByteArray& body) {
    // Cleared first, so a URL that parseUrl refuses does not leave the previous exchange's answer
    // in place.
    m_response = Response{};
    const Url url = parseUrl(urlText);
    const bool sendsBody = methodSendsBody(method);
    const std::string head =
        buildRequestHead(method, url, m_requestHeaders, std::size_t(m_requestBody.size()));
    // The TLS library is loaded before any connection is made.
    const TlsLibrary* tls = url.tls ? &loadTlsLibrary() : nullptr;
    TcpStream tcp(url.host, url.portUsed(), url.peerName(), m_limits);
    // Declared after tcp, to which it keeps a reference, so it is destroyed first.
    std::optional<TlsStream> tlsStream;
    if (tls) tlsStream.emplace(tcp, *tls, url.host, m_limits);
    ByteStream& stream = tlsStream ? static_cast<ByteStream&>(*tlsStream) : tcp;
    stream.writeAll(head);
    if (sendsBody) m_requestBody.write([&stream](std::string_view run) { stream.writeAll(run); });
    readResponse(stream, body);
}

// Body bytes of a plain body go straight from the socket into the body buffer.
void HttpClient::readResponse(ByteStream& stream, QByteArray& body) {
    ResponseReader reader(m_response, body);
    std::vector<char> block(limits::kBodyReadBlockSize);
    while (!reader.complete()) {
        if (const std::size_t room = reader.directBodyRoom()) {
            const std::size_t received = stream.readSome(reader.bodyRoom(room), room);
            reader.bodyReceived(received);
            // A read of 0 bytes is taken as the end of the stream.
            if (received == 0) reader.finish();
        } else {
            // Used when the reader offers no direct room; nextBlockSize() must stay within the
            // block's kBodyReadBlockSize bytes.
            const std::size_t received = stream.readSome(block.data(), reader.nextBlockSize());
            if (received == 0)
                reader.finish();
            else
                reader.feed(std::string_view(block.data(), received));
        }
    }
}
