#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the TLS layer takes from the platform.

// The OpenSSL 3 libraries as this platform names them.
struct TlsLibraryFiles {
    std::string ssl;
    std::string crypto;
};
TlsLibraryFiles defaultTlsLibraryFiles();

// The system's trusted root certificates that OpenSSL does not find itself: the Windows "ROOT"
// store, each root in DER. On POSIX OpenSSL reads the system's files (SSL_CERT_FILE,
// SSL_CERT_DIR or its built-in places), and there is nothing to add.
void forEachSystemRoot(const std::function<void(std::string_view der)>& use);
