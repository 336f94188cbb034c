// Platform exchanges over the real HTTP client that fail in the transport: each leaves one console line
// that says why, so that a registration answering an empty text is not left without a reason.
#include "FenkSDK/api/PlatformTransport.h"
#include "adapters/linux/CurlHttp.h"
#include "adapters/linux/ThreadDispatcher.h"
#include "support/ConsoleCapture.h"
#include "support/LoopbackPorts.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace fenk {
namespace {

using namespace std::chrono_literals;

// Signed by nobody but itself, for 127.0.0.1, valid until 2126.
constexpr std::string_view kSelfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUR+nGX/JtioQqHF0qSryEphn67CEwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNjIwMzM0NVoYDzIxMjYxMTEy
MjAzMzQ1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQ9ssvQl4oQ8qbYDsXQSWAt3x6maISO36+NhoJfTuPdoekwn3a2hO8/
IXUX/i+dK8i3xwbhVDceQv191hu3MEJmo2QwYjAdBgNVHQ4EFgQUwHOqCzPn/Tlj
erxTmyJwWVuzm9UwHwYDVR0jBBgwFoAUwHOqCzPn/TljerxTmyJwWVuzm9UwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IDr3ayOKoGJ3qFazV9Ng71e7gKW9o41YPR4wtXHXJymUAiAtCevD/Z2buFZiIAlo
68v013+SocB3pW3nMGrfvquIiQ==
-----END CERTIFICATE-----
)";
constexpr std::string_view kPrivateKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgEliHjLizSz9H4aGP
fDqCK4L+Z1xd5mhHjtoglHs7cMehRANCAAQ9ssvQl4oQ8qbYDsXQSWAt3x6maISO
36+NhoJfTuPdoekwn3a2hO8/IXUX/i+dK8i3xwbhVDceQv191hu3MEJm
-----END PRIVATE KEY-----
)";

// An HTTPS server on 127.0.0.1 whose certificate no trust store vouches for.
class UntrustedTlsServer {
public:
    UntrustedTlsServer() {
        std::ofstream(folder_.path() / "certificate.pem") << kSelfSignedCertificate;
        std::ofstream(folder_.path() / "key.pem") << kPrivateKey;
        server_ = std::make_unique<httplib::SSLServer>((folder_.path() / "certificate.pem").c_str(),
                                                       (folder_.path() / "key.pem").c_str());
        server_->Get(".*", [](const auto&, auto& response) { response.set_content("{}", "application/json"); });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    ~UntrustedTlsServer() {
        server_->stop();
        thread_.join();
    }
    UntrustedTlsServer(const UntrustedTlsServer&) = delete;
    UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

    bool valid() const { return server_->is_valid() && port_ > 0; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    TemporaryFolder folder_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(PlatformTransportFailure, EachFailedExchangePrintsItsReasonWithoutTheQuery) {
    const UntrustedTlsServer untrusted;
    ASSERT_TRUE(untrusted.valid());
    const RefusingPort refusing;
    const SilentPort silent;
    const struct {
        std::string base;
        const char* reason;
    } cases[] = {
        {untrusted.url(), "untrusted certificate"},
        {refusing.url, "connection refused"},
        {silent.url, "timed out"},
    };

    ConsoleCapture console;
    const auto dispatcher = std::make_shared<ThreadDispatcher>();
    const PlatformTransport transport(std::make_shared<CurlHttp>(dispatcher), dispatcher, 500ms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        console.clear();
        std::mutex mutex;
        std::condition_variable ended;
        bool completed = false;
        transport.sendGet(c.base + "1.0/json/auth/user", {{"apikey", "key"}}, "secret-token", [&](auto, auto, auto) {
            std::lock_guard lock(mutex);
            completed = true;
            ended.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(ended.wait_for(lock, 20s, [&] { return completed; }));
        }
        const auto lines = console.lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string where = c.base.substr(c.base.find("://") + 3) + "1.0/json/auth/user";
        EXPECT_TRUE(lines.front().starts_with("Request to " + where + " failed: " + c.reason)) << lines.front();
        EXPECT_EQ(lines.front().find("secret-token"), std::string::npos) << lines.front();
    }
}

}  // namespace
}  // namespace fenk
