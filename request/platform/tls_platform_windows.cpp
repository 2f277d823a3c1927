#include "tls_platform.h"

#include <windows.h>

#include <wincrypt.h>

#include <cstddef>

namespace {
std::wstring wideOf(const std::string& utf8) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

// The chain the engine built passes the SSL policy for a server named `host`.
bool passesSslPolicy(PCCERT_CHAIN_CONTEXT chain, const std::string& host) {
    std::wstring serverName = wideOf(host);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = serverName.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    return ::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
           status.dwError == 0;
}
} // namespace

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

bool systemTrustsServerChain(const std::vector<std::string>& chainDer, const std::string& host) {
    // The certificates the server sent, where the engine looks for the issuers it does not hold.
    HCERTSTORE sent = ::CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    if (sent == nullptr) return false;
    PCCERT_CONTEXT server = nullptr;
    for (std::size_t i = 0; i < chainDer.size(); ++i) {
        ::CertAddEncodedCertificateToStore(
            sent, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(chainDer[i].data()),
            DWORD(chainDer[i].size()), CERT_STORE_ADD_ALWAYS, i == 0 ? &server : nullptr);
    }
    bool trusted = false;
    if (server != nullptr) {
        LPSTR serverAuth = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
        CERT_CHAIN_PARA parameters{};
        parameters.cbSize = sizeof parameters;
        parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
        parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
        parameters.RequestedUsage.Usage.rgpszUsageIdentifier = &serverAuth;
        // An engine of its own for each check: the shared default one keeps the system's stores as they
        // were when it was first used (under Wine at least), so a root added since would go unseen.
        CERT_CHAIN_ENGINE_CONFIG configuration{};
        // The configuration as Windows Vista knew it, which Wine takes too (it refuses today's size).
        configuration.cbSize = offsetof(CERT_CHAIN_ENGINE_CONFIG, hExclusiveRoot);
        HCERTCHAINENGINE engine = nullptr;
        PCCERT_CHAIN_CONTEXT chain = nullptr;
        if (::CertCreateCertificateChainEngine(&configuration, &engine) &&
            ::CertGetCertificateChain(engine, server, nullptr, sent, &parameters, 0, nullptr, &chain)) {
            // The engine's own verdict on the chain too: Wine's SSL policy passes a chain that ends
            // short of any root.
            trusted = chain->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR && passesSslPolicy(chain, host);
            ::CertFreeCertificateChain(chain);
        }
        if (engine != nullptr) ::CertFreeCertificateChainEngine(engine);
        ::CertFreeCertificateContext(server);
    }
    ::CertCloseStore(sent, 0);
    return trusted;
}
