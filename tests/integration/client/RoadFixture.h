#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "Controller/APIHandler.h"
#include "Controller/ServerAddresses.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "integration/client/RecordingServer.h"
#include "kit/client/KitFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URLSession.h"
#include "platform/foundation/Value.h"

namespace orvek::testing {

inline constexpr const char* kAppId = "app-1";
inline constexpr const char* kAppKey = "s3cret-key";

// The device the fixture's kit describes to the server when it logs in.
inline const std::string kDeviceInfo =
    std::string(R"({"deviceId":")") + kAdsId +
    R"(","osName":"IOS","osVersion":"8.0","appName":"Demo Game",)" + R"("appVersion":"1.2.3"})";

// A password as it travels: five random a-z letters, then the Base64 of the text.
inline bool isEncodedPassword(const std::string& sent, const std::string& base64) {
  if (sent.size() != 5 + base64.size() || sent.substr(5) != base64) {
    return false;
  }
  return std::all_of(sent.begin(), sent.begin() + 5, [](char c) { return c >= 'a' && c <= 'z'; });
}

// What one completion heard.
struct Heard {
  int calls = 0;
  bool success = false;
  platform::Value reply;
};

// The kit set up against a recording server on loopback, with the app id and key given as the
// facade's set-up gives them.
class RoadFixture : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    log_ = std::make_unique<LogLines>();
    server_ = std::make_unique<RecordingServer>();
    ServerAddresses::applyConfiguration(platform::Dictionary{{"ServerURL", server_->baseURL()}});
    Orvek::getInstance()->setAppID(kAppId, kAppKey);
  }

  void TearDown() override {
    // Closes the kept-alive connections before the server goes.
    platform::URLSession::shared().resetForTesting();
    server_.reset();
    log_.reset();
    KitFixture::TearDown();
  }

  static void post(const char* name, platform::Value payload = {}) {
    platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
  }

  // How many replies the client has handled so far. The client logs each one (without its
  // content) in the same main-queue task in which it handles it.
  std::size_t handledReplies() const {
    return log_->count("\" replied with status") + log_->count("\" got no reply");
  }
  void waitForReplies(std::size_t total) {
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return handledReplies() >= total; }, 10))
        << "the client handled " << handledReplies() << " replies, not " << total;
  }
  // Posts a request event and waits until the client has handled the reply to it.
  void postAndWait(const char* name, platform::Value payload = {}) {
    const std::size_t before = handledReplies();
    post(name, std::move(payload));
    waitForReplies(before + 1);
  }

  // The client as a logged-in session leaves it.
  void logIn(const std::string& token, std::int64_t loginType) {
    APIHandler::getInstance()->setAccessToken(token, loginType);
  }

  // A logged-in player as a login reply leaves one.
  void logInPlayer(std::int64_t loginType) {
    logIn("tok-L", loginType);
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setLoginType(loginType);
    user->setUserId("42");
    user->setUserName("player");
  }

  // The recording server's address of the Graph API: "/graph" beside the account commands.
  std::string serverGraphURL() {
    const std::string base = server_->baseURL();
    return base.substr(0, base.rfind("/v1/user")) + "/graph";
  }
  // Sends the Graph API's requests to the recording server too; `more` adds other addresses.
  void serveGraph(platform::Dictionary more = {}) {
    more.insert_or_assign("ServerURL", server_->baseURL());
    more.insert_or_assign("GraphURL", serverGraphURL());
    ServerAddresses::applyConfiguration(more);
  }

  RecordingServer& server() { return *server_; }
  LogLines& log() { return *log_; }

  std::unique_ptr<LogLines> log_;
  std::unique_ptr<RecordingServer> server_;
};

}  // namespace orvek::testing
