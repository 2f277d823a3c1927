/*
 * Keeps a certificate in the current user's Windows root store for the lifetime of an object: the
 * constructor decodes and adds it, the destructor deletes it, and each change is committed. A
 * separate check tells whether the program runs under Wine.
 */
#include "windows_root_store.h"

#include "file_contents.h"

#include <windows.h>

#include <wincrypt.h>

#include <stdexcept>
#include <string>
#include <vector>

WindowsRootStoreEntry::WindowsRootStoreEntry(const std::filesystem::path& pemFile) {
    const std::string pem = readFileBytes(pemFile);
    DWORD size = 0;
    // With no buffer the call only reports the size needed; the second call decodes.
    if (!::CryptStringToBinaryA(pem.data(), DWORD(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                                nullptr, nullptr))
        throw std::runtime_error("not a PEM certificate");
    std::vector<BYTE> der(size);
    ::CryptStringToBinaryA(pem.data(), DWORD(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                           nullptr, nullptr);
    m_store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
    PCCERT_CONTEXT added = nullptr;
    if (m_store == nullptr ||
        !::CertAddEncodedCertificateToStore(m_store, X509_ASN_ENCODING, der.data(), size,
                                            CERT_STORE_ADD_REPLACE_EXISTING, &added))
        throw std::runtime_error("cannot add the root to the user's store");
    // Kept for the destructor: deleting by this context also frees it. As an equal certificate is
    // replaced on adding, one that was there before is gone afterwards too.
    m_certificate = added;
    // Other openings of the store, such as the program's, see the change once it is committed.
    ::CertControlStore(m_store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
}

WindowsRootStoreEntry::~WindowsRootStoreEntry() {
    ::CertDeleteCertificateFromStore(static_cast<PCCERT_CONTEXT>(m_certificate));
    ::CertControlStore(m_store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    ::CertCloseStore(m_store, 0);
}

// Wine's ntdll exports wine_get_version; that of Windows does not.
bool runsUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
