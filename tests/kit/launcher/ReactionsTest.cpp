/*
 * Checks how the launcher reacts to single notifications, and a few facade and utility helpers,
 * starting from a kit that is set up and settled with an empty bus. A Facebook login becomes a
 * social login of type 4 or, when cancelled, only takes the indicator down. A finished purchase
 * closes the screen, hides the kit and pays the game. Checking the Facebook token without one
 * opens a web sign-in. The screen helpers follow the portrait flag, and the alert screen shows its
 * text and closes on a tap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/APIHandler.h"
#include "Utility/XUtility.h"
#include "View/Screen/AlertVC.h"
#include "kit/launcher/LauncherFixture.h"
#include "platform/services/FacebookLoginResult.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"

namespace orvek::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Names = std::vector<std::string>;

class ReactionsTest : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpKit();
    settle();
    bus().clear();
  }
  // The payload defaults to an empty Value, for notifications that carry none.
  static void post(const char* name, Value payload = {}) {
    platform::NotificationCenter::defaultCenter().post(name, std::move(payload));
  }
};

TEST_F(ReactionsTest, FacebookClientLoginBecomesASocialLoginOrTakesTheIndicatorDown) {
  // A cancelled client login posts only the indicator's removal and no social login.
  facebook_->setLoginResult(platform::services::FacebookLoginResult::cancelled());
  post(Request_FacebookLogin);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(bus().names(), (Names{Request_FacebookLogin, Event_HideLoadingView}));

  bus().clear();
  // With a token and a graph reply, the login carries the graph's id, name and email, the client
  // token, and an avatar address built from the id.
  facebook_->setAccessToken("fb-tok");
  facebook_->setGraphResult(Dictionary{{"id", "10001"}, {"name", "An"}, {"email", "a@x.vn"}});
  post(Request_FacebookLogin);
  platform::RunLoop::main().runUntilIdle();
  const Value social = bus().payloadOf(Request_SocialLogin);
  EXPECT_EQ(social["loginType"], Value(4));
  EXPECT_EQ(social["openId"], Value("10001"));
  EXPECT_EQ(social["openName"], Value("An"));
  EXPECT_EQ(social["openEmail"], Value("a@x.vn"));
  EXPECT_EQ(social["accessToken"], Value("fb-tok"));
  EXPECT_NE(social["openAvatar"].textOrEmpty().find("10001/picture"), std::string::npos);
  // The reaction leaves the indicator up: only the login's reply takes it down. The test server
  // address is a closed port, so that reply ("no reply": the indicator down, then the failure)
  // may already have come back.
  const Names names = bus().names();
  EXPECT_EQ(std::count(names.begin(), names.end(), Event_HideLoadingView),
            std::count(names.begin(), names.end(), Response_Login_Fail))
      << "the login reply takes it down";
}

TEST_F(ReactionsTest, FinishedPurchaseClosesAndPaysTheGameEvenWithoutIds) {
  Value paid;
  Orvek::getInstance()->handlePaymentWithCompletion([&](const Value& payload) { paid = payload; });
  const Value payload = Dictionary{{"data", Dictionary{{"msg", "ok"}}}};
  post(Request_FinishTransactionIAP, payload);
  // These are checked right after the post, with no run-loop turn, so the whole chain goes out
  // while the post is handled; a payload with no ids is still paid.
  EXPECT_EQ(bus().names(), (Names{Request_FinishTransactionIAP, Event_ATCloseVC,
                                  Event_handleHideSDK, Event_CallbackToGamePayment}));
  EXPECT_EQ(paid, payload);
}

TEST_F(ReactionsTest, CheckingTheFacebookTokenOpensTheWebSignInWithoutOne) {
  auto facade = Orvek::getInstance();
  EXPECT_TRUE(facade->getFacebookInfo().isNil());
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr) << "getFacebookInfo opens nothing";
  // Unlike getFacebookInfo, this check presents a navigation screen over the root and turns the
  // overlay to portrait when no token is stored.
  EXPECT_TRUE(facade->checkFacebookAccessToken().isNil());
  auto web = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      root_vc_->presentedViewController());
  ASSERT_TRUE(web);
  EXPECT_TRUE(overlay()->isScreenRotateToPortrait());

  APIHandler::getInstance()->setFacebookToken("fb-long", "fb-1", 4'000'000'000);
  // Once a token is stored, the check returns it and the user data holds the same token.
  const Value info = facade->checkFacebookAccessToken();
  EXPECT_EQ(info["access_token"], Value("fb-long"));
  EXPECT_EQ(UserData::getInstance()->facebookToken(), "fb-long");
}

TEST_F(ReactionsTest, ScreenHelpersFollowThePortraitFlagAndGiveFreshScreens) {
  auto width = std::make_shared<platform::ui::LayoutConstraint>();
  auto height = std::make_shared<platform::ui::LayoutConstraint>();
  for (const bool portrait : {true, false}) {
    Orvek::getInstance()->setIsPotrait(portrait);
    // Portrait gives 300 wide by 504 high; landscape gives the same two numbers swapped.
    XUtility::setConstraintWidth(width, height);
    EXPECT_EQ(width->constant(), portrait ? 300 : 504);
    EXPECT_EQ(height->constant(), portrait ? 504 : 300);
    EXPECT_EQ(Orvek::getInstance()->isScreenRotateToPortrait(), portrait);
  }
  auto utility = XUtility::getInstance();
  auto first = utility->getViewController("VCLogin1");
  ASSERT_TRUE(first);
  // Each call builds a new screen, and an unknown screen or image name gives null.
  EXPECT_NE(utility->getViewController("VCLogin1"), first);
  EXPECT_EQ(utility->getViewController("VCNowhere"), nullptr);
  EXPECT_EQ(utility->getImage("nowhere"), nullptr);
  EXPECT_EQ(utility->getImage("ATButton")->size(), (platform::ui::Size{44, 40.5}));
}

TEST_F(ReactionsTest, AlertScreenShowsItsTextAndClosesOnATap) {
  auto alert =
      std::dynamic_pointer_cast<AlertVC>(XUtility::getInstance()->getViewController("AlertVC"));
  ASSERT_TRUE(alert);
  alert->setLabelStr("Xin chào");
  root_vc_->presentViewController(alert, false);
  EXPECT_EQ(alert->labelMessage()->text(), "Xin chào");
  EXPECT_EQ(alert->view()->layer().cornerRadius, 15);
  platform::ui::testing::Driver driver(window_);
  // A tap anywhere on the alert's view dismisses it; settle lets the dismissal finish before the
  // check below.
  EXPECT_TRUE(driver.tapGesture(alert->view()));
  settle();
  EXPECT_EQ(root_vc_->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace orvek::testing
