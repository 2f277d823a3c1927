#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Certificates made at test time, written as PEM files into a folder the test owns.
struct CertificateFiles {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// What a server certificate says about itself.
struct ServerIdentity {
    std::string name;                     // file stem and common name
    std::vector<std::string> hostNames;   // subjectAltName DNS entries
    std::vector<std::string> ipAddresses; // subjectAltName IP entries
    int validFromDays = -1;               // relative to now
    int validToDays = 30;
};

// A root certificate authority that signs server certificates.
class TestCa {
public:
    TestCa(std::filesystem::path folder, const std::string& name);
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // The root certificate, for SSL_CERT_FILE.
    const std::filesystem::path& certificateFile() const { return m_files.certificate; }
    CertificateFiles issue(const ServerIdentity& identity) const;
    // A server certificate that signs itself, outside any authority.
    static CertificateFiles selfSigned(const std::filesystem::path& folder, const ServerIdentity& identity);

private:
    struct Keys;
    std::filesystem::path m_folder;
    std::unique_ptr<Keys> m_keys;
    CertificateFiles m_files;
};
