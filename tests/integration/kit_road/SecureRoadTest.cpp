/*
 * Runs the account server over HTTPS with a freshly made self-signed certificate. It checks that a
 * trusted certificate carries the whole login road, and that each untrusted variant ends on the
 * no-reply path. Each subclass returns a TlsCase from tls(), and SecureRoadFixture reads it twice.
 * configure writes the server's certificate and key plus a second, unrelated certificate into a
 * tls folder under the fixture root. prepareSession then tells the shared URL session which of
 * those files to trust. prepareSession reads folder_, which only configure sets, so configure has
 * to run first.
 */
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "integration/kit_road/KitRoadFixture.h"
#include "platform/foundation/URLSession.h"
#include "platform/net/SelfSignedCertificate.h"

namespace orvek::testing {
namespace {

using platform::testing::SelfSignedCertificate;

// One TLS scenario. The name labels the test, both in PrintTo and in the instantiation's name
// generator. certificateNames is handed to SelfSignedCertificate::make as a comma-separated list
// of DNS and IP entries.
struct TlsCase {
  const char* name;
  // The names the server's certificate is valid for.
  const char* certificateNames;
  // What the URL session is told to trust besides the system's authorities.
  enum class Trust { ServerCertificate, AnotherCertificate, Nothing } trust;
};

// gtest finds this overload by argument-dependent lookup and prints only the case name in failure
// output, rather than the raw struct bytes.
void PrintTo(const TlsCase& c, std::ostream* out) {
  *out << c.name;
}

// No cipher or passphrase is passed, so the key is written unencrypted, and
// PEM_write_bio_PrivateKey returns 1 on success. The unique_ptr frees the BIO on every return,
// including the early return from a failed ASSERT.
void writeKey(const SelfSignedCertificate& identity, const std::filesystem::path& path) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "w"), &BIO_free);
  ASSERT_TRUE(bio);
  ASSERT_EQ(
      PEM_write_bio_PrivateKey(bio.get(), identity.key(), nullptr, nullptr, 0, nullptr, nullptr),
      1);
}

// The account server over HTTPS with a throw-away certificate.
class SecureRoadFixture : public KitRoadFixture {
 protected:
  virtual TlsCase tls() const = 0;

  // The second certificate uses make's defaults and never reaches the server. Trusting it
  // therefore gives the session an authority that did not sign the server's certificate.
  void configure(server::AccountServerOptions& options) override {
    folder_ = root_ / "tls";
    std::filesystem::create_directories(folder_);
    const auto identity = SelfSignedCertificate::make(tls().certificateNames);
    identity.writePem(folder_ / "server.pem");
    writeKey(identity, folder_ / "server-key.pem");
    SelfSignedCertificate::make().writePem(folder_ / "other.pem");
    options.certificateFile = (folder_ / "server.pem").string();
    options.privateKeyFile = (folder_ / "server-key.pem").string();
  }

  // For Nothing, only the system's authorities apply, and they do not know a certificate made
  // moments ago.
  void prepareSession() override {
    switch (tls().trust) {
      case TlsCase::Trust::ServerCertificate:
        ASSERT_TRUE(
            platform::URLSession::shared().setAdditionalTrustedCertificate(folder_ / "server.pem"));
        break;
      case TlsCase::Trust::AnotherCertificate:
        ASSERT_TRUE(
            platform::URLSession::shared().setAdditionalTrustedCertificate(folder_ / "other.pem"));
        break;
      case TlsCase::Trust::Nothing:
        break;
    }
  }

  // Set by configure and read by prepareSession.
  std::filesystem::path folder_;
};

class TrustedSecureRoadTest : public SecureRoadFixture {
 protected:
  TlsCase tls() const override {
    return {"trusted", "DNS:localhost,IP:127.0.0.1", TlsCase::Trust::ServerCertificate};
  }
};

// The login road over HTTPS, the certificate trusted: password login, then a relaunch that logs
// in silently with the stored token.
TEST_F(TrustedSecureRoadTest, LoginRoadRunsOverHttps) {
  ASSERT_TRUE(server().secure());
  // rfind with position 0 only matches at the start, so this is a prefix test on the scheme and
  // host.
  ASSERT_EQ(server().baseUrl().rfind("https://127.0.0.1:", 0), 0u);
  ASSERT_NO_FATAL_FAILURE(logIn(kPlayer, kPlayerPassword));
  const std::string token = storedToken();
  ASSERT_FALSE(token.empty());
  const auto account = server().account(kPlayer);
  ASSERT_TRUE(account);
  // The first recorded login payload must carry the server's account id together with the token
  // that was stored.
  EXPECT_EQ(game().logins.front(),
            platform::Value(platform::Dictionary{
                {"userID", account->id}, {"username", kPlayer}, {"accessToken", token}}));

  // After the relaunch nothing is typed in, so any login the game sees must come from the token
  // stored above.
  relaunch();
  ASSERT_TRUE(Orvek::getInstance()->silentLogin());
  ASSERT_TRUE(waitFor([&] { return !game().logins.empty(); }));
  EXPECT_EQ(game().logins.front()["accessToken"], platform::Value(token));
  EXPECT_TRUE(UserData::getInstance()->isLogin());
}

class UntrustedSecureRoadTest : public SecureRoadFixture,
                                public ::testing::WithParamInterface<TlsCase> {
 protected:
  // Each instance runs with one of the three cases listed in the instantiation below.
  TlsCase tls() const override { return GetParam(); }
};

// A certificate the session cannot verify is no reply at all: the login fails quietly, the busy
// indicator goes, the game is not told and nothing is stored. The wait is bounded, so a hang
// fails the test instead of stalling it.
TEST_P(UntrustedSecureRoadTest, LoginGetsTheNoReplyPath) {
  // The indicator is shown first, so the test can check that the failure hides it again.
  post(Event_ShowLoadingView);
  post(Request_Login, platform::Dictionary{
                          {"loginType", 0}, {"loginName", kPlayer}, {"password", kPlayerPassword}});
  // waitFor is bounded, so a session that never gives up fails here.
  ASSERT_TRUE(waitFor([&] { return bus().saw(Response_Login_Fail); }));

  EXPECT_TRUE(bus().saw(Event_HideLoadingView));
  EXPECT_FALSE(bus().saw(Response_Login_Success));
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(game().order.empty());
  EXPECT_EQ(storedToken(), "");
  EXPECT_TRUE(APIHandler::getInstance()->loadRememberedAccont().empty());
  EXPECT_FALSE(UserData::getInstance()->isLogin());
  // The handshake is refused, so the server must never record a login command.
  for (const auto& request : server().receivedRequests()) {
    EXPECT_NE(request.command, "login") << "no command got through";
  }
}

// NotTrusted and AnotherTrusted fail on the chain. WrongName trusts the server's own certificate,
// but its only name, example.invalid, does not match 127.0.0.1. The lambda turns each case's name
// into the test suffix, for example
// Certificates/UntrustedSecureRoadTest.LoginGetsTheNoReplyPath/WrongName.
INSTANTIATE_TEST_SUITE_P(Certificates, UntrustedSecureRoadTest,
                         ::testing::Values(TlsCase{"NotTrusted", "DNS:localhost,IP:127.0.0.1",
                                                   TlsCase::Trust::Nothing},
                                           TlsCase{"AnotherTrusted", "DNS:localhost,IP:127.0.0.1",
                                                   TlsCase::Trust::AnotherCertificate},
                                           TlsCase{"WrongName", "DNS:example.invalid",
                                                   TlsCase::Trust::ServerCertificate}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvek::testing
