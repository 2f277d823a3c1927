#pragma once

#include "base/errors.h"
#include "http/byte_stream.h"
#include "http/wait_limits.h"
#include "platform/sigpipe_block.h"

#include <string>
#include <vector>

class TcpStream;
struct TlsLibrary;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct x509_store_ctx_st X509_STORE_CTX;

// TLS over an open TcpStream. The handshake (in the constructor, within
// limits.tlsHandshake) uses the version-flexible client method and default ciphers, sends
// the host as server name (not for an IPv4 or IPv6 address, given without brackets), and verifies
// the peer against the system's trusted roots and the host, an address host as an address. The trusted roots
// are OpenSSL's own (SSL_CERT_FILE, SSL_CERT_DIR) and, on Windows, the system's "ROOT" store. Where OpenSSL
// finds no trusted root for the server's chain, the system is asked (on Windows its chain engine, see
// systemTrustsServerChain), and a chain it trusts is taken if the server's certificate names the host. Any
// handshake or verification failure is ESocketError "Connect to host:port failed.".
class TlsStream : public ByteStream {
public:
    using ServerChainCheck = bool (*)(const std::vector<std::string>& chainDer, const std::string& host);
    // The system's check asked where OpenSSL finds no trusted root: systemTrustsServerChain, or for
    // tests one of their own until they put nullptr back.
    static void setServerChainCheck(ServerChainCheck check);

    TlsStream(TcpStream& tcp, const TlsLibrary& library, const std::string& host, const WaitLimits& limits);
    ~TlsStream() override;
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    std::size_t readSome(char* data, std::size_t size) override;
    void writeAll(std::string_view bytes) override;

private:
    void handshake(const std::string& host, const WaitLimits& limits);
    // After a read or write that did not go through: waits for the socket as OpenSSL asks with
    // `sslError`, within the TCP stream's limits (which throw when they run out); false when it asks for
    // no wait (the call failed).
    bool waitForSocket(int sslError);
    void addSystemRoots();
    static int verifyPeer(X509_STORE_CTX* chain, void* stream);
    bool systemTrustsUnrootedChain(X509_STORE_CTX* chain) const;
    [[noreturn]] void fail(ErrorKind kind, std::string_view message);
    void release();

    SigpipeBlock m_sigpipeBlock; // OpenSSL writes to the socket itself
    TcpStream& m_tcp;
    const TlsLibrary& m_library;
    std::string m_host;
    SSL_CTX* m_context = nullptr;
    SSL* m_ssl = nullptr;
    bool m_open = false; // handshake done and no fatal error since
};
