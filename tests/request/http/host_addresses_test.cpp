#include "base/errors.h"
#include "http/host_resolution.h"
#include "http/http_client.h"
#include "loopback_ports.h"
#include "scripted_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// What listens at the one port on one loopback address.
enum class Peer { Answers, Refuses, Silent };

// One port on both loopback addresses, with a peer of its own on each. A port that turns out to be
// taken on the second address is given up for another.
class LoopbackPair {
public:
    LoopbackPair(Peer onV4, Peer onV6) {
        for (int attempt = 0; attempt < 20 && !m_port; ++attempt) {
            clear();
            try {
                m_port = start(Loopback::V4, onV4, 0);
                if (!start(Loopback::V6, onV6, m_port)) m_port = 0;
            } catch (const std::runtime_error&) {
                m_port = 0;
            }
        }
        if (!m_port) throw std::runtime_error("no port free on both loopback addresses");
    }

    std::uint16_t port() const { return m_port; }
    // The bytes the answering peer received, empty when none answers.
    std::string received() { return m_server ? m_server->received() : std::string(); }

private:
    // The port used, or 0 when `port` was taken.
    std::uint16_t start(Loopback address, Peer peer, std::uint16_t port) {
        switch (peer) {
        case Peer::Answers:
            m_server = std::make_unique<ScriptedServer>(
                std::vector{ScriptedServer::awaitRequest(), ScriptedServer::send(kAnswer)}, address, port);
            return m_server->port();
        case Peer::Refuses: {
            const std::uint16_t used = port ? port : refusingLoopbackPort(address);
            m_refusing.push_back(std::make_unique<RefusingLoopbackPort>(address, used));
            return m_refusing.back()->held() ? used : 0;
        }
        case Peer::Silent:
            m_silent.push_back(std::make_unique<FullBacklogListener>(address, port));
            return m_silent.back()->port();
        }
        return 0;
    }
    void clear() {
        m_server.reset();
        m_refusing.clear();
        m_silent.clear();
    }

    std::uint16_t m_port = 0;
    std::unique_ptr<ScriptedServer> m_server;
    std::vector<std::unique_ptr<RefusingLoopbackPort>> m_refusing;
    std::vector<std::unique_ptr<FullBacklogListener>> m_silent;
};

std::vector<IpAddress> addressesOf(const std::vector<Loopback>& order) {
    std::vector<IpAddress> addresses;
    for (const Loopback address : order)
        addresses.push_back(resolveAddresses(address == Loopback::V4 ? "127.0.0.1" : "[::1]").at(0));
    return addresses;
}

struct Outcome {
    int status = 0;
    std::string body;
    std::string failure; // "Kind: message", empty when none
};

Outcome perform(const std::string& url, const ExchangeSettings& settings) {
    HttpClient client(settings);
    Outcome outcome;
    try {
        outcome.body = client.perform("GET", url).toStdString();
    } catch (const QuovixError& error) {
        outcome.failure = error.kindAndMessage();
    }
    outcome.status = client.response().statusCode;
    return outcome;
}

// A name that resolves to both loopback addresses, in either order, reaches the one that answers.
// The whole connect limit is the default 3 s: an unanswered first address must leave the next
// one time to answer within it.
TEST(HostAddresses, TriesEveryAddressOfTheNameInOrder) {
    const auto V4 = Loopback::V4;
    const auto V6 = Loopback::V6;
    const struct {
        const char* name;
        std::vector<Loopback> order; // as the resolver gives them
        Peer onV4;
        Peer onV6;
        std::string failure; // {peer} stands for "dual.test:port"
        std::chrono::milliseconds connectLimit = 3000ms;
    } cases[] = {
        // clang-format off
        {"first address answers", {V6, V4}, Peer::Refuses, Peer::Answers, ""},
        {"IPv6 first refuses, IPv4 answers", {V6, V4}, Peer::Answers, Peer::Refuses, ""},
        {"IPv4 first refuses, IPv6 answers", {V4, V6}, Peer::Refuses, Peer::Answers, ""},
        {"IPv4 first does not answer, IPv6 answers", {V4, V6}, Peer::Silent, Peer::Answers, ""},
        {"IPv6 first does not answer, IPv4 answers", {V6, V4}, Peer::Answers, Peer::Silent, ""},
        {"every address refuses", {V6, V4}, Peer::Refuses, Peer::Refuses, "ESocketError: Connect to {peer} failed."},
        {"one refuses, one does not answer", {V4, V6}, Peer::Refuses, Peer::Silent,
         "ESocketError: Connection to {peer} timed out.", 400ms},
        {"no address answers", {V6, V4}, Peer::Silent, Peer::Silent, "ESocketError: Connection to {peer} timed out.",
         400ms},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPair pair(c.onV4, c.onV6);
        ExchangeSettings settings;
        settings.waits.connect = c.connectLimit;
        settings.waits.silence = 2000ms;
        std::vector<std::string> looked;
        settings.resolveHost = [&c, &looked](const std::string& host) {
            looked.push_back(host);
            return addressesOf(c.order);
        };
        const std::string peer = "dual.test:" + std::to_string(pair.port());
        const Outcome outcome = perform("http://" + peer + "/x", settings);
        EXPECT_EQ(looked, std::vector<std::string>{"dual.test"});
        if (c.failure.empty()) {
            EXPECT_EQ(outcome.failure, "");
            EXPECT_EQ(outcome.body, "ok");
            EXPECT_EQ(pair.received(), "GET /x HTTP/1.1\r\nHost: " + peer + "\r\nConnection: close\r\n\r\n");
        } else {
            std::string failure = c.failure;
            failure.replace(failure.find("{peer}"), 6, peer);
            EXPECT_EQ(outcome.failure, failure);
        }
    }
}

// A bracketed IPv6 literal connects to that address, and the Host line carries it as typed.
TEST(HostAddresses, ConnectsToBracketedIPv6Literals) {
    ScriptedServer server({ScriptedServer::awaitRequest(), ScriptedServer::send(kAnswer)}, Loopback::V6);
    const std::string port = std::to_string(server.port());
    const Outcome outcome = perform(server.url("/v6?q=1"), ExchangeSettings{});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(server.received(),
              "GET /v6?q=1 HTTP/1.1\r\nHost: [::1]:" + port + "\r\nConnection: close\r\n\r\n");
}

TEST(HostAddresses, NamesTheHostAsTypedInFailures) {
    const std::string refused = std::to_string(refusingLoopbackPort(Loopback::V6));
    const struct {
        const char* name;
        std::string url;
        std::string failure;
    } cases[] = {
        // clang-format off
        {"nothing listens at the IPv6 address", "http://[::1]:" + refused + "/",
         "ESocketError: Connect to [::1]:" + refused + " failed."},
        // Only an address may stand in brackets: nothing is asked of a name server.
        {"a name in brackets", "http://[localhost]:" + refused + "/",
         "ESocketError: Host name resolution for \"[localhost]\" failed."},
        {"an IPv4 address in brackets", "http://[127.0.0.1]/", "ESocketError: Host name resolution for \"[127.0.0.1]\" failed."},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeSettings settings;
        settings.waits.connect = 400ms;
        EXPECT_EQ(perform(c.url, settings).failure, c.failure);
    }
}

TEST(HostAddresses, TheSystemResolverGivesBothFamilies) {
    IpAddress v4;
    v4.bytes = {127, 0, 0, 1};
    IpAddress v6;
    v6.family = IpAddress::Family::V6;
    v6.bytes[15] = 1;
    IpAddress mapped;
    mapped.family = IpAddress::Family::V6;
    mapped.bytes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1};
    EXPECT_EQ(resolveAddresses("127.0.0.1"), std::vector{v4});
    EXPECT_EQ(resolveAddresses("[::1]"), std::vector{v6});
    EXPECT_EQ(resolveAddresses("[::ffff:127.0.0.1]"), std::vector{mapped});
    const std::vector<IpAddress> local = resolveAddresses("localhost");
    EXPECT_NE(std::find(local.begin(), local.end(), v4), local.end());
}

} // namespace
