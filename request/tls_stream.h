#pragma once

#include "byte_stream.h"
#include "errors.h"
#include "wait_limits.h"

#include <signal.h>

#include <string>

class TcpStream;
struct TlsLibrary;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// TLS over an open TcpStream. The handshake (in the constructor, within
// limits.tlsHandshake) uses the version-flexible client method and default ciphers, sends
// the host as server name (not for an IPv4 address), and verifies the peer against the
// system's trusted roots and the host, an IPv4 host as an address. Any handshake or
// verification failure is ESocketError "Connect to host:port failed.".
class TlsStream : public ByteStream {
public:
    TlsStream(TcpStream& tcp, const TlsLibrary& library, const std::string& host, const WaitLimits& limits);
    ~TlsStream() override;
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    std::size_t readSome(char* data, std::size_t size) override;
    void writeAll(std::string_view bytes) override;

private:
    // OpenSSL writes to the socket itself, where a peer's close raises SIGPIPE: it is held
    // back while this stream lives and a SIGPIPE it caused is dropped.
    class SigpipeBlock {
    public:
        SigpipeBlock();
        ~SigpipeBlock();

    private:
        sigset_t m_previousMask;
        bool m_wasPending = false;
    };

    void handshake(const std::string& host, const WaitLimits& limits);
    [[noreturn]] void fail(ErrorKind kind, std::string_view message);
    void release();

    SigpipeBlock m_sigpipeBlock;
    TcpStream& m_tcp;
    const TlsLibrary& m_library;
    SSL_CTX* m_context = nullptr;
    SSL* m_ssl = nullptr;
    bool m_open = false; // handshake done and no fatal error since
};
