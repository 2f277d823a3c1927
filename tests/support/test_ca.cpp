/*
 * Makes P-256 keys and X.509 certificates with OpenSSL and writes them as PEM files. The
 * constructor builds a root that signs itself and keeps its key and certificate in memory for
 * issue(). Both issue() and selfSigned() go through writeServer() and differ in whether they pass
 * an issuer. The order is the same for root and server: fields, then extensions, then the
 * signature, which covers all that was set before it.
 */
#include "test_ca.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePtr = std::unique_ptr<X509, decltype(&X509_free)>;

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test CA: ") + what);
}

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    require(key != nullptr, "key generation");
    return key;
}

// `issuer` and `certificate` form the context in which OpenSSL reads `value`. The "hash" of a
// subject key identifier, for one, is computed from the certificate's public key, which must be
// set by then.
void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    require(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_EXTENSION_free(extension);
}

std::string alternativeNames(const ServerIdentity& identity) {
    std::string names;
    for (const auto& host : identity.hostNames)
        names += (names.empty() ? "DNS:" : ",DNS:") + host;
    for (const auto& ip : identity.ipAddresses)
        names += (names.empty() ? "IP:" : ",IP:") + ip;
    return names;
}

// `issuer` null: the certificate signs itself with `key`.
CertificatePtr newCertificate(const std::string& commonName, EVP_PKEY* key, X509* issuer, int fromDays,
                              int toDays) {
    // Counts on across all authorities in the process, so that certificates from one issuer differ
    // in serial number.
    static long serial = 1;
    CertificatePtr certificate(X509_new(), X509_free);
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial++);
    // Offsets are seconds from now: -1 day becomes -86400, so the certificate is already valid
    // when it is written.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), long(fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), long(toDays) * 86400);
    X509_set_pubkey(certificate.get(), key);
    // This points into the certificate, so the entry added next changes it in place. The subject
    // must be complete before it is copied as the issuer of a self-signed certificate.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name);
    return certificate;
}

void sign(X509* certificate, EVP_PKEY* key) {
    // X509_sign returns the signature's size, not 1, on success.
    require(X509_sign(certificate, key, EVP_sha256()) > 0, "signing");
}

// Writes the private key, unencrypted, if `key` is given, and the certificate otherwise; the other
// pointer may be null. The file is closed before the result is checked, so a failed write does not
// leave it open.
void writePem(const std::filesystem::path& file, X509* certificate, EVP_PKEY* key) {
    FILE* out = std::fopen(file.string().c_str(), "w");
    require(out != nullptr, "open file");
    const bool ok = key ? PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                        : PEM_write_X509(out, certificate) == 1;
    std::fclose(out);
    require(ok, "write PEM");
}

// `issuer` and `issuerKey` are both given or both null; with null the new key signs its own
// certificate. The files are named after identity.name, so a second identity of that name in the
// same folder overwrites the first, and one named like the root overwrites the root's files.
CertificateFiles writeServer(const std::filesystem::path& folder, const ServerIdentity& identity,
                             X509* issuer, EVP_PKEY* issuerKey) {
    KeyPtr key = newKey();
    CertificatePtr certificate =
        newCertificate(identity.name, key.get(), issuer, identity.validFromDays, identity.validToDays);
    X509* signer = issuer ? issuer : certificate.get();
    addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), signer, NID_subject_alt_name, alternativeNames(identity));
    sign(certificate.get(), issuerKey ? issuerKey : key.get());
    CertificateFiles files{folder / (identity.name + ".pem"), folder / (identity.name + ".key")};
    writePem(files.certificate, certificate.get(), nullptr);
    writePem(files.key, nullptr, key.get());
    return files;
}

} // namespace

struct TestCa::Keys {
    KeyPtr key{nullptr, EVP_PKEY_free};
    CertificatePtr certificate{nullptr, X509_free};
};

TestCa::TestCa(std::filesystem::path folder, const std::string& name)
    : m_folder(std::move(folder)), m_keys(std::make_unique<Keys>()) {
    m_keys->key = newKey();
    m_keys->certificate = newCertificate(name, m_keys->key.get(), nullptr, -1, 365);
    X509* root = m_keys->certificate.get();
    addExtension(root, root, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(root, root, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(root, root, NID_subject_key_identifier, "hash");
    sign(root, m_keys->key.get());
    m_files = {m_folder / (name + ".pem"), m_folder / (name + ".key")};
    writePem(m_files.certificate, root, nullptr);
    writePem(m_files.key, nullptr, m_keys->key.get());
}

// Defined here because destroying the unique_ptr needs the complete Keys type.
TestCa::~TestCa() = default;

CertificateFiles TestCa::issue(const ServerIdentity& identity) const {
    return writeServer(m_folder, identity, m_keys->certificate.get(), m_keys->key.get());
}

CertificateFiles TestCa::selfSigned(const std::filesystem::path& folder, const ServerIdentity& identity) {
    return writeServer(folder, identity, nullptr, nullptr);
}
