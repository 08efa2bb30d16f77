#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/ServerAddresses.h"
#include "Data/SDKConfig.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "View/Screen/FacebookLoginViewController.h"
#include "integration/launcher/LauncherRoadFixture.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

namespace orvek::testing {

inline constexpr const char* kRedirect = "https://game.example/fb/callback";
inline constexpr const char* kFacebookWeb = "https://web.facebook.test";
inline constexpr const char* kFacebookAppId = "fb-app-1";
inline constexpr const char* kFacebookSecret = "fb-secret";
inline constexpr const char* kScope = "public_profile,email";

// The kit set up over a game window against the recording server, with the Graph API under
// "/graph" of the same loopback server, the Facebook app data of a configuration reply, and the
// game's login and screens-closed callbacks recorded.
class WebSignInFixture : public LauncherRoadFixture {
 protected:
  void SetUp() override {
    LauncherRoadFixture::SetUp();
    graphURL_ = serverGraphURL();
    serveGraph(platform::Dictionary{{"FacebookWebURL", kFacebookWeb}});
    const auto config = SDKConfig::getInstance();
    config->setClientIdFacebook(kFacebookAppId);
    config->setLinkRedirect(kRedirect);
    config->setClientSecretFacebook(kFacebookSecret);
    Orvek::getInstance()->setPermissionFacebook(kScope);
    // Expiry checks compare with a pinned "now".
    platform::Date::setFixedNow(platform::Date::dateWithTimeIntervalSince1970(kNow));
    auto facade = Orvek::getInstance();
    facade->handleLoginWithCompletion(
        [this](const platform::Value& info) { gameLogins_.push_back(info); });
    facade->handleCloseSDKCompletion([this] { ++screensClosed_; });
    // Whether the screen had left the window when each "evt_ATCloseVC" was posted.
    platform::NotificationCenter::defaultCenter().addObserver(
        observer_, Event_ATCloseVC, [this](const platform::Notification&) {
          presentedAtClose_.push_back(rootController_->presentedViewController() != nullptr);
        });
  }

  // Opens the screen as the launcher does when no Facebook token is stored, and lets its
  // presentation end.
  std::shared_ptr<FacebookLoginViewController> openScreen() {
    Orvek::getInstance()->checkFacebookAccessToken();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        rootController_->presentedViewController());
    if (!navigation) {
      return nullptr;
    }
    platform::RunLoop::main().advance(1.0);
    return std::dynamic_pointer_cast<FacebookLoginViewController>(navigation->topViewController());
  }

  bool screenIsOpen() const { return rootController_->presentedViewController() != nullptr; }

  // Exchanges started so far: the client logs each Graph request as it sends it.
  std::size_t exchangesStarted() { return log().count("sending \"graph /access_token"); }

  // Nothing of a Facebook login was kept, in memory or on disk.
  void expectNothingStored() {
    EXPECT_EQ(UserData::getInstance()->facebookToken(), "");
    EXPECT_EQ(platform::SecureStore::shared().get("access_token").value_or(""), "");
    EXPECT_TRUE(platform::UserDefaults::standard().objectForKey("fb_id").isNil());
    EXPECT_TRUE(platform::UserDefaults::standard().objectForKey("timeExpire").isNil());
  }

  static constexpr double kNow = 1'800'000'000;

  std::string graphURL_;
  std::vector<platform::Value> gameLogins_;
  int screensClosed_ = 0;
  std::vector<bool> presentedAtClose_;
  std::shared_ptr<int> observer_ = std::make_shared<int>(0);
};

}  // namespace orvek::testing
