#include "tls_test_server.h"

#include "loopback_ports.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kGiveUpMs = 20000;

} // namespace

TlsTestServer::TlsTestServer(const CertificateFiles& identity, std::string reply) {
    const LoopbackListener listener = listenOnLoopback(1);
    m_listener = listener.socket;
    m_port = listener.port;
    if (::pipe(m_stopPipe) != 0) throw std::runtime_error("TLS test server cannot make its stop pipe");
    m_thread = std::thread(&TlsTestServer::serve, this, identity, std::move(reply));
}

TlsTestServer::~TlsTestServer() {
    (void)!::write(m_stopPipe[1], "x", 1);
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_listener, m_stopPipe[0], m_stopPipe[1]})
        ::close(fd);
}

std::string TlsTestServer::received() {
    if (m_thread.joinable()) m_thread.join();
    return m_received;
}

void TlsTestServer::serve(CertificateFiles identity, std::string reply) {
    pollfd entries[] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (::poll(entries, 2, kGiveUpMs) <= 0 || (entries[1].revents & POLLIN)) return;
    const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    const timeval giveUp{kGiveUpMs / 1000, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &giveUp, sizeof giveUp);

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate_file(context.get(), identity.certificate.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context.get(), identity.key.c_str(), SSL_FILETYPE_PEM);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    SSL_set_fd(ssl.get(), connection);
    if (SSL_accept(ssl.get()) == 1) {
        if (const char* name = SSL_get_servername(ssl.get(), TLSEXT_NAMETYPE_host_name))
            m_indicatedName = name;
        char block[4096];
        while (m_received.find("\r\n\r\n") == std::string::npos) {
            const int got = SSL_read(ssl.get(), block, sizeof block);
            if (got <= 0) break;
            m_received.append(block, std::size_t(got));
        }
        SSL_write(ssl.get(), reply.data(), int(reply.size()));
        SSL_shutdown(ssl.get());
    }
    ssl.reset();
    ::close(connection);
}
