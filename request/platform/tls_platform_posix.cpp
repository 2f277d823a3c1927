/*
 * Names the OpenSSL 3 libraries for the loader; the two certificate functions add no roots and no
 * trust.
 */
#include "tls_platform.h"

TlsLibraryFiles defaultTlsLibraryFiles() {
    return {"libssl.so.3", "libcrypto.so.3"};
}

void forEachSystemRoot(const std::function<void(std::string_view der)>&) {}

bool systemTrustsServerChain(const std::vector<std::string>&, const std::string&) {
    return false;
}
