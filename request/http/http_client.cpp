/*
 * Carries one HTTP exchange from URL to body on the calling thread. perform() clears the last
 * results and runs exchange(), which builds the head, looks up the host, connects, adds TLS if the
 * URL asks for it, and sends; readResponse() then fills m_response and m_body read by read. Both
 * members keep what had arrived when a step throws.
 */
#include "http/http_client.h"

#include "http/exchange_watch.h"
#include "http/host_resolution.h"
#include "http/request_headers.h"
#include "http/request_writer.h"
#include "http/response_reader.h"
#include "http/tcp_stream.h"
#include "http/tls_library.h"
#include "http/tls_stream.h"
#include "http/url.h"

#include <optional>
#include <utility>
#include <vector>

HttpClient::HttpClient(ExchangeSettings settings) : m_settings(std::move(settings)) {}
HttpClient::HttpClient(const WaitLimits& limits) {
    m_settings.waits = limits;
}
HttpClient::~HttpClient() = default;

void HttpClient::addRequestHeader(std::string_view name, std::string_view value) {
    addHeaderLine(m_requestHeaders, name, value);
}

void HttpClient::setRequestBody(RequestBody body) {
    m_requestBody = std::move(body);
}

QByteArray HttpClient::perform(std::string_view method, std::string_view urlText) {
    m_response = Response{};
    m_body = std::make_shared<ArrivingBody>(m_settings.responseCeiling, m_settings.bodyReservation);
    try {
        exchange(method, urlText);
    } catch (...) {
        m_body->drop(); // its readers stop; it is kept for takeArrivedBody()
        throw;
    }
    m_body->end();
    // Emptying m_body here makes a later takeArrivedBody() return an empty array after a success;
    // a listener's own shared_ptr still keeps the object alive.
    return std::exchange(m_body, {})->arrived();
}

QByteArray HttpClient::takeArrivedBody() {
    return m_body ? std::exchange(m_body, {})->arrived() : QByteArray();
}

void HttpClient::exchange(std::string_view method, std::string_view urlText) {
    const Url url = parseUrl(urlText);
    const bool sendsBody = methodSendsBody(method);
    // Throws on a CR, LF or NUL in a line to be sent, so such a request fails before the host is
    // looked up.
    const std::string head =
        buildRequestHead(method, url, m_requestHeaders, std::size_t(m_requestBody.size()));
    // The TLS library is loaded before any connection is made.
    const TlsLibrary* tls = url.tls ? &loadTlsLibrary() : nullptr;
    ExchangeWatch watch(m_observer);
    watch.enter(ExchangePhase::Resolving);
    const std::vector<IpAddress> addresses = resolveWatched(url.host, m_settings.resolveHost, watch);
    watch.enter(ExchangePhase::Connecting);
    TcpStream tcp(addresses, url.portUsed(), url.peerName(), m_settings.waits, watch);
    // Declared after tcp, so it is destroyed first, while the connection it was built on still
    // exists.
    std::optional<TlsStream> tlsStream;
    if (tls) {
        watch.enter(ExchangePhase::TlsHandshake);
        tlsStream.emplace(tcp, *tls, url.networkHost(), m_settings.waits);
    }
    ByteStream& stream = tlsStream ? static_cast<ByteStream&>(*tlsStream) : tcp;
    watch.enter(ExchangePhase::Sending);
    stream.writeAll(head);
    if (sendsBody) m_requestBody.write([&stream](std::string_view run) { stream.writeAll(run); });
    watch.enter(ExchangePhase::Waiting);
    readResponse(stream, watch);
}

void HttpClient::readResponse(ByteStream& stream, ExchangeWatch& watch) {
    ResponseReader reader(m_response, *m_body, m_settings.responseCeiling);
    reader.readFrom(stream, [&](const ReadProgress& progress) {
        watch.noteReceived(progress.received, progress.bodyBytes);
        // The read that completes the head is reported too, so the listener may be called while
        // the body is still empty.
        if (m_bodyListener && !progress.readingHead) m_bodyListener->bodyArrived(m_response, m_body);
        if (!progress.complete)
            watch.enter(progress.readingHead ? ExchangePhase::ReadingHead : ExchangePhase::ReadingBody);
    });
}
