#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <string>

// The OpenSSL 3 functions the TLS layer calls. The program does not link OpenSSL: the first
// https request loads libssl and libcrypto and fills this table; the headers only give the types.
struct TlsLibrary {
    decltype(&::TLS_client_method) clientMethod;
    decltype(&::SSL_CTX_new) contextNew;
    decltype(&::SSL_CTX_free) contextFree;
    decltype(&::SSL_CTX_set_default_verify_paths) contextUseDefaultRoots;
    decltype(&::SSL_CTX_set_verify) contextSetVerify;
    decltype(&::SSL_CTX_set_options) contextSetOptions;
    decltype(&::SSL_new) sslNew;
    decltype(&::SSL_free) sslFree;
    decltype(&::SSL_set_fd) sslSetSocket;
    decltype(&::SSL_ctrl) sslControl;
    decltype(&::SSL_get0_param) sslVerifyParameters;
    decltype(&::SSL_connect) sslConnect;
    decltype(&::SSL_read) sslRead;
    decltype(&::SSL_write) sslWrite;
    decltype(&::SSL_get_error) sslError;
    decltype(&::SSL_shutdown) sslShutdown;
    decltype(&::X509_VERIFY_PARAM_set1_host) verifyHostName;
    decltype(&::X509_VERIFY_PARAM_set1_ip_asc) verifyIpAddress;
    decltype(&::ERR_clear_error) clearErrors;
    // Adding the system's roots where OpenSSL does not read them itself.
    decltype(&::SSL_CTX_get_cert_store) contextCertificateStore;
    decltype(&::d2i_X509) certificateFromDer;
    decltype(&::X509_STORE_add_cert) storeAddCertificate;
    decltype(&::X509_free) certificateFree;
    // Asking the system where OpenSSL finds no trusted root for the server's chain.
    decltype(&::SSL_CTX_set_cert_verify_callback) contextSetChainCheck;
    decltype(&::X509_verify_cert) verifyChain;
    decltype(&::X509_STORE_CTX_get_error) chainError;
    decltype(&::X509_STORE_CTX_set_error) setChainError;
    decltype(&::X509_STORE_CTX_get0_cert) chainServerCertificate;
    decltype(&::X509_STORE_CTX_get0_untrusted) chainSentCertificates;
    decltype(&::OPENSSL_sk_num) stackSize;
    decltype(&::OPENSSL_sk_value) stackItem;
    decltype(&::i2d_X509) certificateToDer;
    decltype(&::X509_check_host) certificateNamesHost;
    decltype(&::X509_check_ip_asc) certificateNamesAddress;
};

// The loaded library; loads it on the first call. A failure (EInOutError "Could not
// initialize OpenSSL library") leaves nothing loaded, and the next call tries again.
// Once loaded it stays loaded until the program ends. Not thread-safe: exchanges run on
// the window's thread.
const TlsLibrary& loadTlsLibrary();

// Which files loadTlsLibrary() opens (by default defaultTlsLibraryFiles(): "libssl.so.3" and
// "libcrypto.so.3", or on Windows "libssl-3-x64.dll" and "libcrypto-3-x64.dll"), and forgets
// an earlier load so that the next call loads again. Tests name missing files.
void setTlsLibraryFiles(std::string sslFile, std::string cryptoFile);
