/*
 * Drives the launcher's Google login through notifications against a fake Google sign-in client
 * and checks what the launcher posts back. A signed-in player becomes one social-login request of
 * type 5 carrying the account's id, name, email and a resized photo, and the busy indicator is
 * still up when that request goes out. A failed sign-in only takes the indicator down and gives
 * the game's screen input again. A logout or token expiry signs out of the Google client only when
 * the session's login type is Google, but the session ends in every case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/APIHandler.h"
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
  // Clears the bus after the kit's own setup and settling, so each test sees only the
  // notifications it causes itself.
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

  // Raises the indicator first and checks that it is up, so a later check that it stayed up or
  // came down means something; a failing ASSERT here returns only from this helper, not from the
  // test.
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
  // The observer runs when the social-login request is posted and records whether the indicator
  // was still showing at that moment.
  const auto owner = std::make_shared<int>(0);
  platform::NotificationCenter::defaultCenter().addObserver(
      owner, Request_SocialLogin, [&] { shownAtSocialLogin = indicatorShown(); });

  startGoogleLogin();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return bus().saw(Request_SocialLogin); }));

  EXPECT_EQ(google_->signIns(), 1u);
  // The photo address gains a size parameter of 200 on its way into the payload.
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
  // Drains anything still queued, so a late extra notification would show up in the list below.
  platform::RunLoop::main().runUntilIdle();

  EXPECT_EQ(bus().names(),
            (Names{Event_ShowLoadingView, Request_GooglePlusLogin, Event_HideLoadingView}));
  EXPECT_FALSE(indicatorShown());
  EXPECT_TRUE(root_vc_->view()->isUserInteractionEnabled())
      << "the game's screen takes input again";
}

TEST_F(GoogleLoginTest, AGoogleSessionSignsOutOfGoogleOnLogoutAndOnTokenExpiry) {
  struct Case {
    const char* event;
    std::int64_t loginType;
    std::size_t disconnects;
  };
  const Case cases[] = {
      {Response_Logout_Success, UserData::kLoginTypeGoogle, 1},
      {Event_TokenExpired, UserData::kLoginTypeGoogle, 1},
      // Any other login leaves the Google client alone.
      {Response_Logout_Success, UserData::kLoginTypeAccount, 0},
      {Event_TokenExpired, UserData::kLoginTypeFacebook, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.event << ", login type " << c.loginType);
    // The fake's count carries over from one case to the next, so only the rise during this case
    // is compared.
    const std::size_t before = google_->disconnects();
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setLoginType(c.loginType);
    APIHandler::getInstance()->setAccessToken("tok-G", c.loginType);

    post(c.event);
    settle();

    EXPECT_EQ(google_->disconnects() - before, c.disconnects);
    EXPECT_FALSE(user->isLogin()) << "the session ends either way";
    root_vc_->dismissViewController(false);
    settle();
  }
}

}  // namespace
}  // namespace orvek::testing
