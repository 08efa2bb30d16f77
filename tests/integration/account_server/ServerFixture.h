#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/account-server/AccountServer.h"

namespace orvek::server::testing {

using Json = nlohmann::json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::string_view kAppId = "app-1";
inline constexpr std::string_view kAppKey = "key-1";
inline constexpr std::string_view kOtherAppId = "app-2";
inline constexpr std::string_view kOtherAppKey = "key-2";
inline constexpr std::string_view kUser = "alice";
inline constexpr std::string_view kPassword = "mật khẩu 1";
// Has a verified phone, for recovery.
inline constexpr std::string_view kPhoneUser = "dave";
inline constexpr std::string_view kPhoneUserPassword = "dave-pw";
inline constexpr std::string_view kPhone = "0912345678";

// The Graph test user of the web sign-in.
inline constexpr std::string_view kGraphCode = "code-123";
inline constexpr std::string_view kGraphToken = "graph-token-1";
inline constexpr std::string_view kFacebookId = "fb-7001";

// Client side of the protocol, written here from the protocol itself rather than borrowed from
// the server, so that the two meet only on the wire.
class KitClient {
 public:
  // The values of `pairs` ordered by key without regard to case, each followed by "#", then the
  // app key; lower-case hex MD5.
  static std::string signature(const Pairs& pairs, std::string_view appKey);
  static Pairs withSign(Pairs pairs, std::string_view appKey = kAppKey);
  // Five letters, then standard Base64.
  static std::string encodePassword(std::string_view password);
  // Form encoding: letters, digits and ".-_~" stay, space is "+", every other byte "%XX".
  static std::string formEncode(std::string_view text);
  static std::string formBody(const Pairs& pairs);
};

struct HttpReply {
  int status = 0;
  Json body;
};

class ServerFixture : public ::testing::Test {
 protected:
  // 1 May 2024, 10:00 UTC: every time the server writes comes from here.
  static std::chrono::system_clock::time_point fixedNow();
  static AccountServerOptions defaultOptions();

  void SetUp() override;
  void TearDown() override;
  // What the server starts with; a test changes `options` before calling startServer().
  void startServer();

  HttpReply postBody(std::string_view command, const std::string& body);
  HttpReply postTo(const std::string& path, const std::string& body, const char* contentType);
  Json post(std::string_view command, const Pairs& pairs);
  Json postSigned(std::string_view command, const Pairs& pairs, std::string_view appKey = kAppKey);
  HttpReply get(const std::string& pathAndQuery);
  // The reply to `what`; a failure of the test when none came.
  static HttpReply replyOf(const httplib::Result& result, std::string_view what);

  // A password login as the login screen sends it; the reply.
  Json login(std::string_view user, std::string_view password);
  Json quickPlay();
  Json checkToken(const std::string& token);

  AccountServerOptions options = defaultOptions();
  std::unique_ptr<AccountServer> server;
  std::unique_ptr<httplib::Client> client;
};

}  // namespace orvek::server::testing
