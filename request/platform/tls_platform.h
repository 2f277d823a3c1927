#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Whether the system itself trusts a server's certificate chain for `host` (the server's certificate
// first, then the others it sent, each in DER), asked where OpenSSL finds no trusted root for it.
// Windows adds many public roots to its store only when its own chain engine first meets them, as a
// browser opens a site; so there the chain engine builds the chain, fetching what it lacks, and checks
// it with the SSL policy for the host. On POSIX OpenSSL already reads every root the system trusts,
// and the answer is no.
bool systemTrustsServerChain(const std::vector<std::string>& chainDer, const std::string& host);
