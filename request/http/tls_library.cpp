/*
 * Loads libcrypto and libssl at run time and fills a table of function pointers from them. One
 * LoaderState holds the file names and the finished table, so later calls return the same table
 * without touching the files. The table is stored only when every lookup succeeded; otherwise both
 * libraries are unloaded again and the load fails as a whole.
 */
#include "http/tls_library.h"

#include "base/errors.h"
#include "platform/shared_library.h"
#include "platform/tls_platform.h"

#include <optional>

namespace {

constexpr std::string_view kCannotLoad = "Could not initialize OpenSSL library";

struct LoaderState {
    TlsLibraryFiles files = defaultTlsLibraryFiles();
    std::optional<TlsLibrary> loaded;
};

// Built on first use, so the default file names are not asked for before something needs the
// loader.
LoaderState& loaderState() {
    static LoaderState state;
    return state;
}

// Looks up symbols in either library and remembers whether one was missing, so that the caller can
// make all its lookups and test complete() once at the end.
class SymbolFinder {
public:
    SymbolFinder(void* ssl, void* crypto) : m_ssl(ssl), m_crypto(crypto) {}
    bool complete() const { return m_complete; }

    template <typename Function> void fromSsl(Function& slot, const char* name) { find(m_ssl, slot, name); }
    template <typename Function> void fromCrypto(Function& slot, const char* name) {
        find(m_crypto, slot, name);
    }

private:
    template <typename Function> void find(void* library, Function& slot, const char* name) {
        // The cast takes its type from the slot, so the compiler cannot notice a name that belongs
        // to another function; name and field must be matched by hand.
        slot = reinterpret_cast<Function>(shared_library::symbol(library, name));
        m_complete = m_complete && slot != nullptr;
    }

    void* m_ssl;
    void* m_crypto;
    bool m_complete = true;
};

// Each field of TlsLibrary needs its line here. A field without one stays null from the
// initialization above, and complete() does not notice, as it knows only of symbols that were
// looked up.
std::optional<TlsLibrary> resolveSymbols(void* ssl, void* crypto) {
    TlsLibrary library{};
    SymbolFinder finder(ssl, crypto);
    finder.fromSsl(library.clientMethod, "TLS_client_method");
    finder.fromSsl(library.contextNew, "SSL_CTX_new");
    finder.fromSsl(library.contextFree, "SSL_CTX_free");
    finder.fromSsl(library.contextUseDefaultRoots, "SSL_CTX_set_default_verify_paths");
    finder.fromSsl(library.contextSetVerify, "SSL_CTX_set_verify");
    finder.fromSsl(library.contextSetOptions, "SSL_CTX_set_options");
    finder.fromSsl(library.sslNew, "SSL_new");
    finder.fromSsl(library.sslFree, "SSL_free");
    finder.fromSsl(library.sslSetSocket, "SSL_set_fd");
    finder.fromSsl(library.sslControl, "SSL_ctrl");
    finder.fromSsl(library.sslVerifyParameters, "SSL_get0_param");
    finder.fromSsl(library.sslConnect, "SSL_connect");
    finder.fromSsl(library.sslRead, "SSL_read");
    finder.fromSsl(library.sslWrite, "SSL_write");
    finder.fromSsl(library.sslError, "SSL_get_error");
    finder.fromSsl(library.sslShutdown, "SSL_shutdown");
    finder.fromCrypto(library.verifyHostName, "X509_VERIFY_PARAM_set1_host");
    finder.fromCrypto(library.verifyIpAddress, "X509_VERIFY_PARAM_set1_ip_asc");
    finder.fromCrypto(library.clearErrors, "ERR_clear_error");
    finder.fromSsl(library.contextCertificateStore, "SSL_CTX_get_cert_store");
    finder.fromCrypto(library.certificateFromDer, "d2i_X509");
    finder.fromCrypto(library.storeAddCertificate, "X509_STORE_add_cert");
    finder.fromCrypto(library.certificateFree, "X509_free");
    finder.fromSsl(library.contextSetChainCheck, "SSL_CTX_set_cert_verify_callback");
    finder.fromCrypto(library.verifyChain, "X509_verify_cert");
    finder.fromCrypto(library.chainError, "X509_STORE_CTX_get_error");
    finder.fromCrypto(library.setChainError, "X509_STORE_CTX_set_error");
    finder.fromCrypto(library.chainServerCertificate, "X509_STORE_CTX_get0_cert");
    finder.fromCrypto(library.chainSentCertificates, "X509_STORE_CTX_get0_untrusted");
    finder.fromCrypto(library.stackSize, "OPENSSL_sk_num");
    finder.fromCrypto(library.stackItem, "OPENSSL_sk_value");
    finder.fromCrypto(library.certificateToDer, "i2d_X509");
    finder.fromCrypto(library.certificateNamesHost, "X509_check_host");
    finder.fromCrypto(library.certificateNamesAddress, "X509_check_ip_asc");
    if (!finder.complete()) return std::nullopt;
    return library;
}

} // namespace

const TlsLibrary& loadTlsLibrary() {
    LoaderState& state = loaderState();
    if (state.loaded) return *state.loaded;
    // libcrypto comes first because libssl depends on it; without it libssl is not tried at all.
    void* crypto = shared_library::load(state.files.crypto);
    void* ssl = crypto ? shared_library::load(state.files.ssl) : nullptr;
    if (ssl) state.loaded = resolveSymbols(ssl, crypto);
    // Reached when either file did not load or a symbol was missing. What did load is released in
    // reverse order, and the state stays empty for the next attempt.
    if (!state.loaded) {
        if (ssl) shared_library::unload(ssl);
        if (crypto) shared_library::unload(crypto);
        throw QuovixError(ErrorKind::EInOutError, std::string(kCannotLoad));
    }
    return *state.loaded;
}

// Resetting destroys the table that loadTlsLibrary() handed out by reference, so call this only
// while no TLS stream is using it.
void setTlsLibraryFiles(std::string sslFile, std::string cryptoFile) {
    LoaderState& state = loaderState();
    state.files = {std::move(sslFile), std::move(cryptoFile)};
    state.loaded.reset();
}
