/*
 * Sends real requests to loopback servers and compares each outcome as text: the body on success,
 * the error's kind and message on failure. The fixture makes one scratch folder and one root for
 * the whole suite and points the OpenSSL environment variables at them. A typical test issues a
 * certificate, starts a server with it and goes through perform(), which turns a thrown error into
 * a string. The library paths and the server chain check are not tied to one client, so a test
 * that changes them has to put them back. The Windows tests work with roots in the system store
 * instead.
 */
#include "base/errors.h"
#include "file_contents.h"
#include "http/http_client.h"
#include "http/tls_library.h"
#include "http/tls_stream.h"
#include "loopback_ports.h"
#include "platform/tls_platform.h"
#include "scratch_dir.h"
#include "scripted_server.h"
#include "test_ca.h"
#include "tls_test_server.h"
#ifdef _WIN32
#include "windows_root_store.h"
#endif

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Content-Length has to match the body: "secret" is 6 bytes. Tests compare the received body with
// that word, so change all three together.
constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret";

// The client trusts the test root alone: SSL_CERT_FILE names it and SSL_CERT_DIR an empty folder.
class Tls : public testing::Test {
protected:
    // The order matters: the root is created inside the scratch folder, so the folder comes first,
    // and the variables can only name the certificate file once the root exists. All of it is done
    // before the first test makes a client.
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<ScratchDir>();
        s_root = std::make_unique<TestCa>(s_scratch->path(), "test-root");
        std::filesystem::create_directory(*s_scratch / "no-certificates");
        qputenv("SSL_CERT_FILE", QByteArray::fromStdString(s_root->certificateFile().string()));
        qputenv("SSL_CERT_DIR", QByteArray::fromStdString((*s_scratch / "no-certificates").string()));
    }
    // Undoes the setup in reverse. The variables go first so that they never name deleted files,
    // and the root goes before the folder it was created in.
    static void TearDownTestSuite() {
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
        s_root.reset();
        s_scratch.reset();
    }
    // Runs after each test, also when one stops early, so library paths that lead nowhere cannot
    // leak into the next test.
    void TearDown() override { useDefaultTlsLibrary(); }

    // Sets both paths, since a test may have replaced either one. It is static and callable in the
    // middle of a test, which the retry test needs.
    static void useDefaultTlsLibrary() {
        const TlsLibraryFiles files = defaultTlsLibraryFiles();
        setTlsLibraryFiles(files.ssl, files.crypto);
    }

    // Makes a new client for each call, so no client state passes from one request to the next. An
    // empty result means success. On failure body keeps what it held before, so callers pass a
    // fresh or cleared one when they check it. Only QuovixError is turned into text; any other
    // exception ends the test as a failure.
    static std::string perform(const std::string& url, QByteArray& body) {
        WaitLimits limits;
        // Keeps the silent handshake test short. It applies to every request made here, so a good
        // handshake must also finish within half a second.
        limits.tlsHandshake = 500ms;
        HttpClient client(limits);
        try {
            body = client.perform("GET", url);
            return "";
        } catch (const QuovixError& error) {
            return error.kindAndMessage();
        }
    }

    // Static because the suite setup runs without a fixture object. Both are null before
    // SetUpTestSuite and after TearDownTestSuite, so nothing built earlier, such as a global
    // table, may issue from s_root.
    static std::unique_ptr<ScratchDir> s_scratch;
    static std::unique_ptr<TestCa> s_root;
};

std::unique_ptr<ScratchDir> Tls::s_scratch;
std::unique_ptr<TestCa> Tls::s_root;

// A certificate's DER from its PEM file.
std::string derOf(const std::filesystem::path& pemFile) {
    QByteArray base64;
    for (const QByteArray& line : QByteArray::fromStdString(readFileBytes(pemFile)).split('\n')) {
        // Drops the BEGIN and END lines and joins the rest. Trimming also removes the carriage
        // return of a file with Windows line ends. The file must hold a single certificate, as the
        // text of several would run together.
        if (!line.startsWith("-----")) base64 += line.trimmed();
    }
    return QByteArray::fromBase64(base64).toStdString();
}

// Stands in for the system's judgement of chains OpenSSL finds no trusted root for, and notes what it
// was asked.
struct SystemVerdict {
    // Called during the handshake, so trusts must be set before the request starts. The arguments
    // are copied so they can be compared after the request is over.
    static bool ask(const std::vector<std::string>& chainDer, const std::string& host) {
        askedChain = chainDer;
        askedHost = host;
        return trusts;
    }
    // Static because ask() has no object to keep state in. The values outlive a request, so each
    // table row sets or clears them first.
    static inline bool trusts = false;
    static inline std::vector<std::string> askedChain;
    static inline std::string askedHost;
};

TEST_F(Tls, VerifiesTheServerCertificate) {
    const ScratchDir other;
    const TestCa unknownRoot(other.path(), "unknown-root");
    // indicatedName is compared only for accepted rows; the empty string in a refused row says
    // nothing about what the client sent. The pairs -30, -1 and 1, 30 place the validity period
    // wholly before and wholly after the present, while name and root are good, so time alone
    // causes the refusal.
    const struct {
        const char* name;
        CertificateFiles identity;
        std::string host;
        bool accepted;
        std::string indicatedName;
    } cases[] = {
        // clang-format off
        {"valid for the host name", s_root->issue({"valid-name", {"localhost"}, {}}), "localhost", true, "localhost"},
        // No server name goes out for an address; the address itself is checked.
        {"valid for the IP address", s_root->issue({"valid-ip", {}, {"127.0.0.1"}}), "127.0.0.1", true, ""},
        {"valid for the IPv6 address, given in brackets", s_root->issue({"valid-ip6", {}, {"::1"}}), "[::1]", true, ""},
        {"another address does not cover it", s_root->issue({"other-ip6", {}, {"127.0.0.1"}}), "[::1]", false, ""},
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
        // The server must listen on the address family the URL leads to: "[::1]" starts with a
        // bracket and gets IPv6, the other hosts get IPv4.
        TlsTestServer server(c.identity, std::string(kReply),
                             c.host.starts_with('[') ? Loopback::V6 : Loopback::V4);
        // The brackets stay in this text. The same "[::1]:port" then serves in the URL, the Host
        // line and the error message.
        const std::string peer = c.host + ":" + std::to_string(server.port());
        QByteArray body;
        const std::string failure = perform("https://" + peer + "/", body);
        if (c.accepted) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(body, "secret");
            // Compares the whole request, so an added or reordered header fails here too. The Host
            // line keeps the host's case as typed: "LocalHost" stays "LocalHost".
            EXPECT_EQ(server.received(), "GET / HTTP/1.1\r\nHost: " + peer + "\r\nConnection: close\r\n\r\n");
            EXPECT_EQ(server.indicatedName(), c.indicatedName);
        } else {
            // Each cause of refusal gives the same message, so this text cannot tell an expired
            // certificate from a wrong name; the row's name in the trace does.
            EXPECT_EQ(failure, "ESocketError: Connect to " + peer + " failed.");
            EXPECT_EQ(server.received(), "") << "nothing is sent to an unverified peer";
        }
    }
}

TEST_F(Tls, GivesUpOnASilentHandshake) {
    // The peer never answers the handshake, so the limit set in perform() ends it. The message
    // differs from that of a refused certificate.
    ScriptedServer server({ScriptedServer::hold()});
    QByteArray body;
    EXPECT_EQ(perform("https://127.0.0.1:" + std::to_string(server.port()) + "/", body),
              "ESocketError: TLS handshake with 127.0.0.1:" + std::to_string(server.port()) + " timed out.");
}

TEST_F(Tls, FailsWithoutTheLibraryAndTriesAgainNextTime) {
    // The refusing port shows that no connection is tried before the library is there.
    const std::string refusedUrl = "https://127.0.0.1:" + std::to_string(refusingLoopbackPort()) + "/";
    QByteArray body;
    const TlsLibraryFiles files = defaultTlsLibraryFiles();
    setTlsLibraryFiles("/nonexistent/" + files.ssl, "/nonexistent/" + files.crypto);
    EXPECT_EQ(perform(refusedUrl, body), "EInOutError: Could not initialize OpenSSL library");
    // Now only the ssl path is wrong. One usable file of the two is not enough, and the error is
    // the same as with both missing.
    setTlsLibraryFiles("/nonexistent/" + files.ssl, files.crypto);
    EXPECT_EQ(perform(refusedUrl, body), "EInOutError: Could not initialize OpenSSL library");
    {
        ScriptedServer plain("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nplain");
        EXPECT_EQ(perform(plain.url(), body), "") << "http keeps working";
        EXPECT_EQ(body, "plain");
    }
    // Same process, right paths: the request below succeeds only if the earlier failures were not
    // remembered as final.
    useDefaultTlsLibrary();
    TlsTestServer server(s_root->issue({"after-retry", {"localhost"}, {}}), std::string(kReply));
    // Removes "plain", left by the http request, so that the last check sees only what this
    // request delivered.
    body.clear();
    EXPECT_EQ(perform("https://localhost:" + std::to_string(server.port()) + "/", body), "");
    EXPECT_EQ(body, "secret");
}

TEST_F(Tls, AsksTheSystemWhereOpenSslFindsNoTrustedRootAndStillChecksTheHost) {
    // Not in SSL_CERT_FILE: only the system can vouch for this root.
    const ScratchDir other;
    const TestCa systemRoot(other.path(), "system-root");
    // asked is true only where the missing root is the sole fault. The row for other.test has an
    // unknown root as well as a wrong host, and the system is not asked although it would say yes.
    // The expired row shows that a yes from the system cannot excuse another fault.
    const struct {
        const char* name;
        CertificateFiles identity;
        std::string host;
        bool systemTrusts;
        bool asked;
        bool accepted;
    } cases[] = {
        // clang-format off
        {"the system trusts it", systemRoot.issue({"system-name", {"localhost"}, {}}), "localhost", true, true, true},
        {"the system trusts it, for the address", systemRoot.issue({"system-ip", {}, {"127.0.0.1"}}), "127.0.0.1", true,
         true, true},
        {"the system does not trust it", systemRoot.issue({"system-no", {"localhost"}, {}}), "localhost", false, true,
         false},
        {"trusted, but for another host", systemRoot.issue({"system-other", {"other.test"}, {}}), "localhost", true,
         false, false},
        {"a chain OpenSSL trusts", s_root->issue({"openssl-name", {"localhost"}, {}}), "localhost", true, false, true},
        {"a fault OpenSSL finds is no question of roots", s_root->issue({"openssl-expired", {"localhost"}, {}, -30, -1}),
         "localhost", true, false, false},
        // clang-format on
    };
    TlsStream::setServerChainCheck(SystemVerdict::ask);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemVerdict::trusts = c.systemTrusts;
        // Without clearing, a row where the system is not asked would still see the chain of the
        // row before it.
        SystemVerdict::askedChain.clear();
        SystemVerdict::askedHost.clear();
        TlsTestServer server(c.identity, std::string(kReply));
        QByteArray body;
        const std::string failure =
            perform("https://" + c.host + ":" + std::to_string(server.port()) + "/", body);
        EXPECT_EQ(failure.empty(), c.accepted) << failure;
        EXPECT_EQ(body, c.accepted ? "secret" : "");
        if (c.asked) {
            EXPECT_EQ(SystemVerdict::askedHost, c.host);
            // The chain holds exactly one entry, the server's own certificate. The root is not
            // part of it, so the system has to find that itself.
            EXPECT_EQ(SystemVerdict::askedChain, std::vector<std::string>{derOf(c.identity.certificate)});
        } else {
            EXPECT_TRUE(SystemVerdict::askedChain.empty());
        }
    }
    // TearDown restores the library paths but not this check, so it is removed here.
    TlsStream::setServerChainCheck(nullptr);
}

#ifdef _WIN32
// The Windows chain engine itself. Under Wine it holds no roots Quovix does not read from the store
// already, so it is asked directly here; on Windows it would fetch public roots it lacks.
TEST_F(Tls, WindowsChainEngineTrustsAChainToARootInItsStoreForTheNamedHostOnly) {
    if (!runsUnderWine()) GTEST_SKIP() << "adding a root to the user's store makes Windows ask the user";
    const ScratchDir other;
    const TestCa systemRoot(other.path(), "engine-root");
    // Only the server certificate is passed. The engine must find the root in the store, which is
    // why the answer changes once the entry below exists.
    const std::vector<std::string> chain{derOf(systemRoot.issue({"engine", {"localhost"}, {}}).certificate)};
    EXPECT_FALSE(systemTrustsServerChain(chain, "localhost")) << "before its root is in the store";
    const WindowsRootStoreEntry entry(systemRoot.certificateFile());
    EXPECT_TRUE(systemTrustsServerChain(chain, "localhost"));
    EXPECT_FALSE(systemTrustsServerChain(chain, "other.test"));
}

TEST_F(Tls, TrustsTheRootsOfTheWindowsStore) {
    if (!runsUnderWine()) GTEST_SKIP() << "adding a root to the user's store makes Windows ask the user";
    // Not in SSL_CERT_FILE: only the system store can vouch for this root.
    const ScratchDir other;
    const TestCa systemRoot(other.path(), "system-root");
    const CertificateFiles identity = systemRoot.issue({"system-issued", {"localhost"}, {}});
    // The order matters: the second round uses the same certificate after the root has gone, so it
    // fails only if trust from the first round is not kept.
    for (const bool inStore : {true, false}) {
        SCOPED_TRACE(inStore ? "root in the store" : "root removed again");
        // Declared inside the loop so that the entry ends with its round. It is created before the
        // server and outlives the request, which keeps the root in the store throughout the
        // handshake.
        std::optional<WindowsRootStoreEntry> entry;
        if (inStore) entry.emplace(systemRoot.certificateFile());
        TlsTestServer server(identity, std::string(kReply));
        const std::string peer = "localhost:" + std::to_string(server.port());
        QByteArray body;
        EXPECT_EQ(perform("https://" + peer + "/", body),
                  inStore ? "" : "ESocketError: Connect to " + peer + " failed.");
    }
}
#endif

} // namespace
