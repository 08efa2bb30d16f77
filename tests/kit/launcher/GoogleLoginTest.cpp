#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/launcher/LauncherFixture.h"
#include "platform/services/GoogleUser.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Names = std::vector<std::string>;

// The Google login as the login screen starts it: the busy indicator goes up over the game's
// screen, then "req_GooglePlusLogin" reaches the launcher, which runs the Google sign-in client.
class GoogleLoginTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpKit();
    settle();
    bus().clear();
  }

  static void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }

  bool indicatorShown() const {
    const platform::ui::testing::Driver driver(window_);
    return driver.isActivityShownOn(root_vc_->view());
  }

  void startGoogleLogin() {
    post(Event_ShowLoadingView);
    ASSERT_TRUE(indicatorShown());
    post(Request_GooglePlusLogin);
  }
};

TEST_F(GoogleLoginTest, ASignedInPlayerBecomesASocialLoginOfTypeFive) {
  google_->setSignInUser(std::make_shared<platform::services::GoogleUser>(
      "g-1", "Trần Thị B", "b@example.com", "https://lh3.example.com/photo"));
  // The indicator must stay up until the account server answers the social login.
  bool shownAtSocialLogin = false;
  const auto owner = std::make_shared<int>(0);
  platform::NotificationCenter::defaultCenter().addObserver(
      owner, Request_SocialLogin, [&] { shownAtSocialLogin = indicatorShown(); });

  startGoogleLogin();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return bus().saw(Request_SocialLogin); }));

  EXPECT_EQ(google_->signIns(), 1u);
  EXPECT_EQ(bus().payloadOf(Request_SocialLogin),
            Value(Dictionary{{"loginType", 5},
                             {"openId", "g-1"},
                             {"openName", "Trần Thị B"},
                             {"openEmail", "b@example.com"},
                             {"openAvatar", "https://lh3.example.com/photo?size=200"}}))
      << "no client token: the Google login is known by its id";
  EXPECT_TRUE(shownAtSocialLogin);
}

TEST_F(GoogleLoginTest, AFailedSignInOnlyTakesTheIndicatorDown) {
  google_->setSignInError(platform::services::ServiceError::unavailable("Google sign-in"));

  startGoogleLogin();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return bus().saw(Event_HideLoadingView); }));
  platform::RunLoop::main().runUntilIdle();

  EXPECT_EQ(bus().names(),
            (Names{Event_ShowLoadingView, Request_GooglePlusLogin, Event_HideLoadingView}));
  EXPECT_FALSE(indicatorShown());
  EXPECT_TRUE(root_vc_->view()->isUserInteractionEnabled())
      << "the game's screen takes input again";
}

}  // namespace
}  // namespace orvek::testing
