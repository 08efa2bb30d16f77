#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Controller/APIHandler.h"
#include "Data/UserData.h"
#include "Orvek.h"
#include "platform/ui/Application.h"
#include "screens/HostHands.h"
#include "screens/ScreenFixture.h"

namespace orvek::testing {
namespace {

// The account screen the game opens and its profile form, driven by touches and the pump alone.
class ProfileByTouchTest : public ScreenFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    setUpScreens(true);
    APIHandler::getInstance()->setAccessToken("tok-1", UserData::kLoginTypeAccount);
    const auto user = UserData::getInstance();
    user->setIsLogin(true);
    user->setUserName("an.nguyen");
    user->setPassword("");
    user->setEmail("an@example.vn");
    user->setPhone("0901234567");
    user->setAddress("");
  }
};

TEST_F(ProfileByTouchTest, TheEditButtonOpensTheFormWhoseUpdateSendsWhatWasTypedAfterATurn) {
  const HostHands hands(window_);
  Orvek::getInstance()->showUserInfoScreen();
  hands.frames();
  ASSERT_TRUE(hands.tap(hands.shownNamed("buttonEdit"))) << hands.dump();
  hands.frames();
  // The player turns the device: the form is rebuilt in its landscape layout.
  platform::ui::Application::shared().rotate(platform::ui::InterfaceOrientation::LandscapeLeft);
  hands.frames();
  ASSERT_TRUE(hands.type(hands.shownNamed("tfAddress"), "12 Hàng Bài")) << hands.dump();
  ASSERT_TRUE(hands.tap(hands.shownNamed("buttonUpdate"))) << hands.dump();

  ASSERT_TRUE(hands.pumpUntil([&] { return server().count("update_info") > 0; })) << hands.dump();
  const auto form = server().last("update_info").form;
  EXPECT_TRUE(std::any_of(form.begin(), form.end(),
                          [](const auto& field) { return field.second == "12 Hàng Bài"; }));
}

}  // namespace
}  // namespace orvek::testing
