/*
 * Runs HTTPS requests against local servers and checks which certificates are accepted, how a
 * stalled handshake ends and what happens when the TLS library can't be loaded. The fixture makes
 * one scratch folder and one root authority for the suite and points the process environment at
 * them before the tests run. Tests then issue server certificates from that root and call a shared
 * helper that turns a thrown error into text, so success and failure are both compared as strings.
 * The library file names are state shared by the tests and are put back after each one.
 */
#include "errors.h"
#include "http_client.h"
#include "loopback_ports.h"
#include "scratch_dir.h"
#include "scripted_server.h"
#include "test_ca.h"
#include "tls_library.h"
#include "tls_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

// Content-Length matches the six letters of the body, so a full read yields exactly "secret".
constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret";

// The client trusts the test root alone: SSL_CERT_FILE names it and SSL_CERT_DIR an empty folder.
class Tls : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<ScratchDir>();
        s_root = std::make_unique<TestCa>(s_scratch->path(), "test-root");
        std::filesystem::create_directory(*s_scratch / "no-certificates");
        ::setenv("SSL_CERT_FILE", s_root->certificateFile().c_str(), 1);
        ::setenv("SSL_CERT_DIR", (*s_scratch / "no-certificates").c_str(), 1);
    }
    static void TearDownTestSuite() {
        ::unsetenv("SSL_CERT_FILE");
        ::unsetenv("SSL_CERT_DIR");
        // The root was made inside the scratch folder, so it goes before the folder does.
        s_root.reset();
        s_scratch.reset();
    }
    // Runs after a failed test too, so file names that can't be loaded don't leak into the next
    // one.
    void TearDown() override { setTlsLibraryFiles("libssl.so.3", "libcrypto.so.3"); }

    // Returns an empty string on success, otherwise the error's kind and message; other exception
    // types pass through and fail the test. Each call uses a new client, so nothing kept in a
    // client object carries over.
    static std::string perform(const std::string& url, QByteArray& body) {
        WaitLimits limits;
        // Keeps the silent handshake test short, but real handshakes in the other tests must also
        // finish within this limit.
        limits.tlsHandshake = 500ms;
        HttpClient client(limits);
        try {
            client.perform("GET", url, body);
            return "";
        } catch (const QuovixError& error) {
            return error.kindAndMessage();
        }
    }

    static std::unique_ptr<ScratchDir> s_scratch;
    static std::unique_ptr<TestCa> s_root;
};

std::unique_ptr<ScratchDir> Tls::s_scratch;
std::unique_ptr<TestCa> Tls::s_root;

TEST_F(Tls, VerifiesTheServerCertificate) {
    const ScratchDir other;
    const TestCa unknownRoot(other.path(), "unknown-root");
    // Where an identity ends in two numbers, they bound its validity relative to now: -30 to -1 is
    // already over, 1 to 30 has not begun.
    const struct {
        const char* name;
        CertificateFiles identity;
        std::string host;
        bool accepted;
        // Compared for accepted cases only; the empty string in a rejected case checks nothing.
        std::string indicatedName;
    } cases[] = {
        // clang-format off
        {"valid for the host name", s_root->issue({"valid-name", {"localhost"}, {}}), "localhost", true, "localhost"},
        // No server name goes out for an address; the address itself is checked.
        {"valid for the IP address", s_root->issue({"valid-ip", {}, {"127.0.0.1"}}), "127.0.0.1", true, ""},
        {"host name is matched without case", s_root->issue({"valid-case", {"localhost"}, {}}), "LocalHost", true,
         "LocalHost"},
        {"wrong host name", s_root->issue({"wrong-name", {"other.test"}, {}}), "localhost", false, ""},
        {"a name does not cover the address", s_root->issue({"name-for-ip", {"localhost"}, {}}), "127.0.0.1", false, ""},
        {"expired", s_root->issue({"expired", {"localhost"}, {}, -30, -1}), "localhost", false, ""},
        {"not yet valid", s_root->issue({"future", {"localhost"}, {}, 1, 30}), "localhost", false, ""},
        {"self-signed", TestCa::selfSigned(s_scratch->path(), {"self-signed", {"localhost"}, {}}), "localhost", false,
         ""},
        {"unknown authority", unknownRoot.issue({"unknown-ca", {"localhost"}, {}}), "localhost", false, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server(c.identity, std::string(kReply));
        // Keeps the host's spelling, so "LocalHost" is expected unchanged in the Host header.
        const std::string peer = c.host + ":" + std::to_string(server.port());
        QByteArray body;
        const std::string failure = perform("https://" + peer + "/", body);
        if (c.accepted) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(body, "secret");
            EXPECT_EQ(server.received(), "GET / HTTP/1.1\r\nHost: " + peer + "\r\nConnection: close\r\n\r\n");
            EXPECT_EQ(server.indicatedName(), c.indicatedName);
        } else {
            // Every rejection gives the same message, so the reason for it is told only by the
            // case's name in the trace.
            EXPECT_EQ(failure, "ESocketError: Connect to " + peer + " failed.");
            EXPECT_EQ(server.received(), "") << "nothing is sent to an unverified peer";
        }
    }
}

TEST_F(Tls, GivesUpOnASilentHandshake) {
    // The server never answers the client's opening handshake message, so only the time limit can
    // end the call.
    ScriptedServer server({ScriptedServer::hold()});
    QByteArray body;
    EXPECT_EQ(perform("https://127.0.0.1:" + std::to_string(server.port()) + "/", body),
              "ESocketError: TLS handshake with 127.0.0.1:" + std::to_string(server.port()) + " timed out.");
}

TEST_F(Tls, FailsWithoutTheLibraryAndTriesAgainNextTime) {
    // The refusing port shows that no connection is tried before the library is there.
    const std::string refusedUrl = "https://127.0.0.1:" + std::to_string(refusingLoopbackPort()) + "/";
    QByteArray body;
    setTlsLibraryFiles("/nonexistent/libssl.so.3", "/nonexistent/libcrypto.so.3");
    EXPECT_EQ(perform(refusedUrl, body), "EInOutError: Could not initialize OpenSSL library");
    // Here only libssl is missing; one of the two files is not enough.
    setTlsLibraryFiles("/nonexistent/libssl.so.3", "libcrypto.so.3");
    EXPECT_EQ(perform(refusedUrl, body), "EInOutError: Could not initialize OpenSSL library");
    {
        ScriptedServer plain("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nplain");
        EXPECT_EQ(perform(plain.url(), body), "") << "http keeps working";
        EXPECT_EQ(body, "plain");
    }
    // Same process as the failures above, so success now shows that a failed load is not
    // remembered.
    setTlsLibraryFiles("libssl.so.3", "libcrypto.so.3");
    TlsTestServer server(s_root->issue({"after-retry", {"localhost"}, {}}), std::string(kReply));
    // Drops the "plain" left by the http request, so the last check sees only what this call
    // delivers.
    body.clear();
    EXPECT_EQ(perform("https://localhost:" + std::to_string(server.port()) + "/", body), "");
    EXPECT_EQ(body, "secret");
}

} // namespace
