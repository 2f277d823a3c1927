#include "tls_platform.h"

#include <windows.h>

#include <wincrypt.h>

// The names of OpenSSL's own 64-bit Windows build, shipped beside quovix.exe.
TlsLibraryFiles defaultTlsLibraryFiles() {
    return {"libssl-3-x64.dll", "libcrypto-3-x64.dll"};
}

void forEachSystemRoot(const std::function<void(std::string_view der)>& use) {
    HCERTSTORE store = ::CertOpenSystemStoreW(0, L"ROOT");
    if (store == nullptr) return;
    for (PCCERT_CONTEXT certificate = ::CertEnumCertificatesInStore(store, nullptr); certificate != nullptr;
         certificate = ::CertEnumCertificatesInStore(store, certificate)) {
        use(std::string_view(reinterpret_cast<const char*>(certificate->pbCertEncoded),
                             certificate->cbCertEncoded));
    }
    ::CertCloseStore(store, 0);
}
