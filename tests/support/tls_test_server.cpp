/*
 * Plays the server's half of one TLS connection on a thread of its own: wait for a client, shake
 * hands, read the request head, send the reply, close. That thread alone writes the recorded
 * request and the indicated name, without a lock; received() joins it before reading.
 */
#include "tls_test_server.h"

#include "platform/socket_api.h"

#include <openssl/ssl.h>

#include <memory>

namespace {

constexpr int kGiveUpMs = 20000;

} // namespace

TlsTestServer::TlsTestServer(const CertificateFiles& identity, std::string reply, Loopback address) {
    const LoopbackListener listener = listenOnLoopback(1, address);
    m_listener = listener.socket;
    m_port = listener.port;
    m_thread = std::thread(&TlsTestServer::serve, this, identity, std::move(reply));
}

TlsTestServer::~TlsTestServer() {
    // The signal ends only the wait for a client. Once one is accepted, the receive timeout bounds
    // each wait for its bytes, and the join may last that long.
    m_stop.raise();
    if (m_thread.joinable()) m_thread.join();
    sockets::closeSocket(m_listener);
}

std::string TlsTestServer::received() {
    if (m_thread.joinable()) m_thread.join();
    return m_received;
}

void TlsTestServer::serve(CertificateFiles identity, std::string reply) {
    SocketPollEntry entries[] = {{m_listener, POLLIN, 0}, {m_stop.socket(), POLLIN, 0}};
    // Zero is a timeout, a negative result an error. A stop wins even if a client is waiting too.
    if (sockets::pollSockets(entries, 2, kGiveUpMs) <= 0 || (entries[1].revents & POLLIN)) return;
    const SocketHandle connection = sockets::acceptConnection(m_listener);
    if (connection == kNoSocket) return;
    sockets::setReceiveTimeout(connection, kGiveUpMs);

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate_file(context.get(), identity.certificate.string().c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context.get(), identity.key.string().c_str(), SSL_FILETYPE_PEM);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    SSL_set_fd(ssl.get(), int(connection));
    if (SSL_accept(ssl.get()) == 1) {
        if (const char* name = SSL_get_servername(ssl.get(), TLSEXT_NAMETYPE_host_name))
            m_indicatedName = name;
        char block[4096];
        // The whole record is searched each time, so a blank line split between two reads is still
        // found.
        while (m_received.find("\r\n\r\n") == std::string::npos) {
            const int got = SSL_read(ssl.get(), block, sizeof block);
            if (got <= 0) break;
            m_received.append(block, std::size_t(got));
        }
        SSL_write(ssl.get(), reply.data(), int(reply.size()));
        SSL_shutdown(ssl.get());
    }
    // The SSL object goes first because it still refers to the socket; SSL_set_fd leaves closing
    // that to the caller.
    ssl.reset();
    sockets::closeSocket(connection);
}
