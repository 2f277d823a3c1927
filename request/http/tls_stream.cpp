#include "http/tls_stream.h"

#include "base/errors.h"
#include "base/stream_messages.h"
#include "http/tcp_stream.h"
#include "http/tls_library.h"
#include "message_format.h"

#include "platform/socket_api.h"
#include "platform/tls_platform.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr std::string_view kHandshakeTimedOut = "TLS handshake with %s timed out.";

TlsStream::ServerChainCheck serverChainCheck = systemTrustsServerChain;

// OpenSSL's verdicts that mean it found no trusted root for the chain, rather than a fault in it.
bool isUnrooted(int error) {
    return error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT ||
           error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY ||
           error == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN || error == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT;
}

// OpenSSL asks to wait for the socket, in either direction whatever the call (a read may have to write
// during a renegotiation); empty for any other outcome, which is a failure.
std::optional<TcpStream::Direction> socketWaitAskedFor(int sslError) {
    if (sslError == SSL_ERROR_WANT_READ) return TcpStream::Direction::Read;
    if (sslError == SSL_ERROR_WANT_WRITE) return TcpStream::Direction::Write;
    return std::nullopt;
}

bool isIpAddress(const std::string& host) {
    in6_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

} // namespace

void TlsStream::setServerChainCheck(ServerChainCheck check) {
    serverChainCheck = check ? check : systemTrustsServerChain;
}

TlsStream::TlsStream(TcpStream& tcp, const TlsLibrary& library, const std::string& host,
                     const WaitLimits& limits)
    : m_tcp(tcp), m_library(library), m_host(host) {
    try {
        handshake(host, limits);
    } catch (...) {
        release();
        throw;
    }
}

TlsStream::~TlsStream() {
    release();
}

void TlsStream::release() {
    if (m_ssl && m_open) {
        m_library.clearErrors();
        m_library.sslShutdown(m_ssl); // one close_notify, not waited for
    }
    if (m_ssl) m_library.sslFree(m_ssl);
    if (m_context) m_library.contextFree(m_context);
    m_ssl = nullptr;
    m_context = nullptr;
}

void TlsStream::handshake(const std::string& host, const WaitLimits& limits) {
    const auto failed = [this] {
        return QuovixError(ErrorKind::ESocketError, formatMessage(kConnectFailed, {m_tcp.peerName()}));
    };
    m_context = m_library.contextNew(m_library.clientMethod());
    if (!m_context || m_library.contextUseDefaultRoots(m_context) != 1) throw failed();
    addSystemRoots();
    m_library.contextSetVerify(m_context, SSL_VERIFY_PEER, nullptr);
    m_library.contextSetChainCheck(m_context, &TlsStream::verifyPeer, this);
    // Servers that close without close_notify are common; the framing decides completeness.
    m_library.contextSetOptions(m_context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    m_ssl = m_library.sslNew(m_context);
    // OpenSSL takes a Windows SOCKET as an int too, and turns it back itself.
    if (!m_ssl || m_library.sslSetSocket(m_ssl, int(m_tcp.socket())) != 1) throw failed();
    X509_VERIFY_PARAM* verify = m_library.sslVerifyParameters(m_ssl);
    // RFC 6066 §3: a literal address is not a server name.
    const bool addressHost = isIpAddress(host);
    const bool checkSet =
        addressHost ? m_library.verifyIpAddress(verify, host.c_str()) == 1
                    : m_library.verifyHostName(verify, host.c_str(), host.size()) == 1 &&
                          m_library.sslControl(m_ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                                               const_cast<char*>(host.c_str())) == 1;
    if (!checkSet) throw failed();
    // The limit is on the peer: reading the system's roots (slow on Windows) does not count.
    const auto deadline = TcpStream::Clock::now() + limits.tlsHandshake;
    for (;;) {
        m_library.clearErrors();
        const int result = m_library.sslConnect(m_ssl);
        if (result == 1) {
            m_open = true;
            return;
        }
        const std::optional<TcpStream::Direction> direction =
            socketWaitAskedFor(m_library.sslError(m_ssl, result));
        if (!direction) throw failed();
        if (!m_tcp.waitUntil(*direction, deadline))
            throw QuovixError(ErrorKind::ESocketError, formatMessage(kHandshakeTimedOut, {m_tcp.peerName()}));
    }
}

std::size_t TlsStream::readSome(char* data, std::size_t size) {
    for (;;) {
        m_library.clearErrors();
        const int result = m_library.sslRead(m_ssl, data, int(std::min<std::size_t>(size, INT_MAX)));
        if (result > 0) {
            m_tcp.noteReceived(std::size_t(result));
            return std::size_t(result);
        }
        const int error = m_library.sslError(m_ssl, result);
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (!waitForSocket(error)) fail(ErrorKind::EHTTPClient, kStreamReadFailed);
    }
}

void TlsStream::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        m_library.clearErrors();
        const int result =
            m_library.sslWrite(m_ssl, bytes.data(), int(std::min<std::size_t>(bytes.size(), INT_MAX)));
        if (result > 0) {
            bytes.remove_prefix(std::size_t(result));
            continue;
        }
        if (!waitForSocket(m_library.sslError(m_ssl, result)))
            fail(ErrorKind::EWriteError, kStreamWriteFailed);
    }
}

bool TlsStream::waitForSocket(int sslError) {
    const std::optional<TcpStream::Direction> direction = socketWaitAskedFor(sslError);
    if (!direction) return false;
    if (*direction == TcpStream::Direction::Read)
        m_tcp.waitToRead();
    else
        m_tcp.waitToWrite();
    return true;
}

// A root the store holds already, or one OpenSSL cannot read, is simply passed over.
void TlsStream::addSystemRoots() {
    X509_STORE* store = m_library.contextCertificateStore(m_context);
    forEachSystemRoot([&](std::string_view der) {
        auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
        X509* root = m_library.certificateFromDer(nullptr, &bytes, long(der.size()));
        if (root == nullptr) return;
        m_library.storeAddCertificate(store, root);
        m_library.certificateFree(root);
    });
    m_library.clearErrors();
}

// OpenSSL's verification of the chain and the host first; only where it finds no trusted root is the
// system asked, and then the host is checked here, as OpenSSL stops before its own host check.
int TlsStream::verifyPeer(X509_STORE_CTX* chain, void* stream) {
    const auto& self = *static_cast<const TlsStream*>(stream);
    const TlsLibrary& library = self.m_library;
    if (library.verifyChain(chain) == 1) return 1;
    if (!isUnrooted(library.chainError(chain)) || !self.systemTrustsUnrootedChain(chain)) return 0;
    library.setChainError(chain, X509_V_OK);
    return 1;
}

bool TlsStream::systemTrustsUnrootedChain(X509_STORE_CTX* chain) const {
    X509* server = m_library.chainServerCertificate(chain);
    const bool namesHost =
        isIpAddress(m_host)
            ? m_library.certificateNamesAddress(server, m_host.c_str(), 0) == 1
            : m_library.certificateNamesHost(server, m_host.c_str(), m_host.size(), 0, nullptr) == 1;
    if (!namesHost) return false;
    const auto der = [this](X509* certificate) {
        std::string bytes(std::size_t(std::max(0, m_library.certificateToDer(certificate, nullptr))), '\0');
        auto* out = reinterpret_cast<unsigned char*>(bytes.data());
        m_library.certificateToDer(certificate, &out);
        return bytes;
    };
    std::vector<std::string> chainDer{der(server)};
    // What the server sent besides its own certificate, which OpenSSL keeps as untrusted.
    const auto* sent = reinterpret_cast<const OPENSSL_STACK*>(m_library.chainSentCertificates(chain));
    const int sentCount = sent ? m_library.stackSize(sent) : 0;
    for (int i = 0; i < sentCount; ++i) {
        auto* certificate = static_cast<X509*>(m_library.stackItem(sent, i));
        if (certificate != server) chainDer.push_back(der(certificate));
    }
    return serverChainCheck(chainDer, m_host);
}

// After a fatal error OpenSSL must not be asked to shut the connection down.
void TlsStream::fail(ErrorKind kind, std::string_view message) {
    m_open = false;
    throw QuovixError(kind, std::string(message));
}
