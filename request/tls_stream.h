#pragma once

#include "byte_stream.h"
#include "errors.h"
#include "platform/sigpipe_block.h"
#include "wait_limits.h"

#include <string>

class TcpStream;
struct TlsLibrary;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// TLS over an open TcpStream. The handshake (in the constructor, within
// limits.tlsHandshake) uses the version-flexible client method and default ciphers, sends
// the host as server name (not for an IPv4 address), and verifies the peer against the
// system's trusted roots and the host, an IPv4 host as an address. The trusted roots are
// OpenSSL's own (SSL_CERT_FILE, SSL_CERT_DIR) and, on Windows, the system's "ROOT" store.
// Any handshake or verification failure is ESocketError "Connect to host:port failed.".
class TlsStream : public ByteStream {
public:
    TlsStream(TcpStream& tcp, const TlsLibrary& library, const std::string& host, const WaitLimits& limits);
    ~TlsStream() override;
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    std::size_t readSome(char* data, std::size_t size) override;
    void writeAll(std::string_view bytes) override;

private:
    void handshake(const std::string& host, const WaitLimits& limits);
    void addSystemRoots();
    [[noreturn]] void fail(ErrorKind kind, std::string_view message);
    void release();

    SigpipeBlock m_sigpipeBlock; // OpenSSL writes to the socket itself
    TcpStream& m_tcp;
    const TlsLibrary& m_library;
    SSL_CTX* m_context = nullptr;
    SSL* m_ssl = nullptr;
    bool m_open = false; // handshake done and no fatal error since
};
